/*
 * Keeps the preferences as one JSON object in memory, loaded on first access through Values().
 * Getters answer from that object and return the fallback when the key is missing or holds another
 * type. Setters and deletions change the object first, then rewrite the whole file through
 * Persist().
 */
#include "engine/core/Prefs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

struct PrefsState {
    bool loaded = false;
    Json values = Json::object();
};

PrefsState& S() {
    static PrefsState s;
    return s;
}

Json& Values() {
    if (!S().loaded) Prefs::Reload();
    return S().values;
}

void Persist() {
    try {
        AtomicFile::Write(Prefs::FilePath(), Values().dump(2));
    } catch (const FileError& e) {
        // The value stays in memory for this run; the next change tries the disk again.
        Log::Error(std::string("Preferences not saved: ") + e.what());
    }
}

}  // namespace

std::string Prefs::FilePath() {
    return Paths::ConfigPath() + "/prefs.json";
}

void Prefs::Reload() {
    // Set before reading, so a missing or unreadable file also counts as loaded and Values() does
    // not go back to disk on each access.
    S().loaded = true;
    S().values = Json::object();
    try {
        auto text = AtomicFile::ReadText(FilePath());
        if (!text) return;
        // Thrown into the catch below, so a file nested too deep is set aside like one that does
        // not parse.
        if (std::string deep = JsonDepthError(*text); !deep.empty()) throw std::runtime_error(deep);
        Json j = Json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        // Replaced only after every check has passed; a failure leaves the empty object.
        S().values = std::move(j);
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection instead of overwriting it on the next change.
        Log::Warning(std::string("Preferences file unreadable, starting empty: ") + e.what());
        std::rename(FilePath().c_str(), (FilePath() + ".bad").c_str());
    }
}

int Prefs::GetInt(std::string_view key, int fallback) {
    auto& v = Values();
    auto it = v.find(std::string(key));
    // A stored 2.0 is not an integer, so the fallback is returned; GetFloat accepts both 2 and
    // 2.0.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
    Persist();
}

float Prefs::GetFloat(std::string_view key, float fallback) {
    auto& v = Values();
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_number() ? it->get<float>() : fallback;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Values()[std::string(key)] = value;
    Persist();
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    auto& v = Values();
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    Persist();
}

bool Prefs::HasKey(std::string_view key) {
    return Values().contains(std::string(key));
}

void Prefs::DeleteKey(std::string_view key) {
    // Erasing a missing key changes nothing, but the file is still written.
    Values().erase(std::string(key));
    Persist();
}

void Prefs::DeleteAll() {
    // Values() loads first if needed, so no later first access brings the old keys back.
    Values() = Json::object();
    Persist();
}

}  // namespace engine
