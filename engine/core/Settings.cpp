#include "engine/core/Settings.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct SettingsState {
    bool loaded = false;
    Json files = Json::object();  // merged build and player files
    std::map<std::string, std::string, std::less<>> overrides;
};

SettingsState& S() {
    static SettingsState s;
    return s;
}

void MergeFile(const std::string& path) {
    try {
        auto text = AtomicFile::ReadText(path);
        if (!text) return;
        Json j = Json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        for (auto& [k, v] : j.items()) S().files[k] = v;
    } catch (const std::exception& e) {
        Log::Warning("Settings file " + path + " ignored: " + e.what());
    }
}

void EnsureLoaded() {
    if (!S().loaded) Settings::Load();
}

// The raw value of a key as text, or nullptr-like empty optional.
bool Lookup(std::string_view key, std::string& out) {
    EnsureLoaded();
    if (auto it = S().overrides.find(key); it != S().overrides.end()) {
        out = it->second;
        return true;
    }
    auto it = S().files.find(key);
    if (it == S().files.end()) return false;
    out = it->is_string() ? it->get<std::string>() : it->dump();
    return true;
}

}  // namespace

void Settings::Load() {
    S().loaded = true;
    S().files = Json::object();
    MergeFile(Paths::ContentPath() + "/config/settings.json");
    MergeFile(Paths::ConfigPath() + "/settings.json");
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    std::string v;
    return Lookup(key, v) ? v : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) {
    std::string v;
    if (!Lookup(key, v)) return fallback;
    try {
        return std::stoi(v);
    } catch (const std::exception&) {
        Log::Warning("Setting " + std::string(key) + " is not an integer: " + v);
        return fallback;
    }
}

double Settings::GetDouble(std::string_view key, double fallback) {
    // Some callers read a setting every frame: a number from the files is taken as it is,
    // without writing it out as text and parsing that.
    EnsureLoaded();
    if (S().overrides.find(key) == S().overrides.end()) {
        auto it = S().files.find(key);
        if (it == S().files.end()) return fallback;
        if (it->is_number()) return it->get<double>();
    }
    std::string v;
    if (!Lookup(key, v)) return fallback;
    try {
        return std::stod(v);
    } catch (const std::exception&) {
        Log::Warning("Setting " + std::string(key) + " is not a number: " + v);
        return fallback;
    }
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    std::string v;
    if (!Lookup(key, v)) return fallback;
    if (v == "true" || v == "1" || v == "on" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "off" || v == "no") return false;
    Log::Warning("Setting " + std::string(key) + " is not a boolean: " + v);
    return fallback;
}

bool Settings::Has(std::string_view key) {
    std::string v;
    return Lookup(key, v);
}

void Settings::Override(std::string_view key, std::string_view value) {
    S().overrides[std::string(key)] = std::string(value);
}

void Settings::ClearOverrides() {
    S().overrides.clear();
}

}  // namespace engine
