/*
 * Resolves each setting as text, from the in-code overrides first and the merged JSON object
 * second, then parses that text strictly into the type asked for. The first read loads the files
 * by itself; a later Load rebuilds the merged object and leaves the overrides alone. A typed
 * getter returns the caller's default when the key is absent or its text does not parse, and logs
 * the second case. CheckValue stands apart: it tests a candidate against a fixed table and touches
 * no stored state.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct SettingsState {
    bool loaded = false;
    Json files = Json::object();  // merged build and player files
    // The transparent comparator lets find take a string_view without building a std::string for
    // each read.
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
        // A reported depth error stops the text before the parser runs on it. The throw lands in
        // the catch below, as a syntax error does, so the file is skipped whole.
        if (std::string deep = JsonDepthError(*text); !deep.empty()) throw std::runtime_error(deep);
        Json j = Json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        // Merging works on top-level keys only: a later file replaces a nested object entirely.
        // After {"a":{"x":1}} and then {"a":{"y":2}}, "a" holds just {"y":2}.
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
    // Strings give their bare text and other values their JSON form, so 5 and "5" both read as 5,
    // and true becomes "true".
    out = it->is_string() ? it->get<std::string>() : it->dump();
    return true;
}

}  // namespace

void Settings::Load() {
    // Set before the files are read, so a setting read during the load cannot start another one.
    S().loaded = true;
    S().files = Json::object();
    MergeFile(Paths::ContentPath() + "/config/settings.json");
    MergeFile(Paths::ConfigPath() + "/settings.json");
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    std::string v;
    return Lookup(key, v) ? v : std::string(fallback);
}

// The whole text must be the number: "12abc", " 12" and "" are refused, not read as 12.
int Settings::GetInt(std::string_view key, int fallback) {
    std::string v;
    if (!Lookup(key, v)) return fallback;
    int out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // from_chars stops at the first character that does not fit, so a file value of 3.0, dumped as
    // "3.0", ends at the dot and is refused. A number too large for int is reported through ec.
    if (ec == std::errc() && end == v.data() + v.size() && !v.empty()) return out;
    Log::Warning("Setting " + std::string(key) + " is not an integer: " + v);
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) {
    // Some callers read a setting every frame: a number from the files is taken as it is,
    // without writing it out as text and parsing that.
    EnsureLoaded();
    // Overrides are checked first because the shortcut below reads the files directly and would
    // otherwise hide them. A number stored as a JSON string falls through to the text path.
    if (S().overrides.find(key) == S().overrides.end()) {
        auto it = S().files.find(key);
        if (it == S().files.end()) return fallback;
        if (it->is_number()) return it->get<double>();
    }
    std::string v;
    if (!Lookup(key, v)) return fallback;
    char* end = nullptr;
    const double out = v.empty() ? 0.0 : std::strtod(v.c_str(), &end);
    // strtod skips leading white space by itself, hence the separate test of the first character.
    // isfinite refuses "inf", "nan" and overflow such as 1e999. The empty test comes first because
    // end is still null then.
    if (!v.empty() && *end == '\0' && std::isfinite(out) && !std::isspace(static_cast<unsigned char>(v[0])))
        return out;
    Log::Warning("Setting " + std::string(key) + " is not a number: " + v);
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    std::string v;
    if (!Lookup(key, v)) return fallback;
    // Matching is exact and case-sensitive: "True" is logged and gives the fallback.
    if (v == "true" || v == "1" || v == "on" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "off" || v == "no") return false;
    Log::Warning("Setting " + std::string(key) + " is not a boolean: " + v);
    return fallback;
}

std::string Settings::CheckValue(std::string_view key, std::string_view value) {
    enum class Kind { Int, Number, Bool, NonEmpty };
    struct Known {
        std::string_view key;
        Kind kind;
        double min, max;
    };
    // Both limits are inclusive and apply to Int and Number; the other kinds ignore them.
    static constexpr Known KNOWN[] = {
        {"device.memory_mb", Kind::Int, 0, 16 * 1024 * 1024},
        {"render.msaa", Kind::Int, 0, 16},
        {"render.shadow_map_size", Kind::Int, 0, 16384},
        {"device.safe_area_inset", Kind::Number, 0, 1e4},
        {"input.camera_stick_speed", Kind::Number, -1e6, 1e6},
        {"input.stick_dead_zone", Kind::Number, 0, 1},
        {"ui.drag_threshold", Kind::Number, 0, 1e4},
        {"test_reward", Kind::Bool, 0, 0},
        {"application_id", Kind::NonEmpty, 0, 0},
    };
    const std::string text(value);
    for (const Known& k : KNOWN) {
        if (k.key != key) continue;
        const std::string name(key);
        const std::string range = " (" + std::to_string(static_cast<long long>(k.min)) + " to " +
                                  std::to_string(static_cast<long long>(k.max)) + ")";
        switch (k.kind) {
            case Kind::Int: {
                long long out = 0;
                // Parsing as long long lets 3000000000 be reported as out of range instead of as
                // not an integer.
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
                if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                    return name + ": not an integer: " + text;
                if (out < k.min || out > k.max) return name + ": out of range" + range + ": " + text;
                return "";
            }
            case Kind::Number: {
                char* end = nullptr;
                const double out = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
                if (text.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) ||
                    !std::isfinite(out))
                    return name + ": not a number: " + text;
                if (out < k.min || out > k.max) return name + ": out of range" + range + ": " + text;
                return "";
            }
            case Kind::Bool:
                if (text == "true" || text == "1" || text == "on" || text == "yes" || text == "false" ||
                    text == "0" || text == "off" || text == "no")
                    return "";
                return name + ": not a boolean (true or false): " + text;
            case Kind::NonEmpty:
                // Text made only of white space counts as empty.
                if (text.find_first_not_of(" \t\r\n") == std::string::npos)
                    return name + ": must not be empty";
                return "";
        }
    }
    return "";
}

// True for a key in either layer, even if its text would not parse as the type a caller wants.
bool Settings::Has(std::string_view key) {
    std::string v;
    return Lookup(key, v);
}

// Stores the text without calling CheckValue, so a value of the wrong type shows up only when a
// typed getter reads it.
void Settings::Override(std::string_view key, std::string_view value) {
    S().overrides[std::string(key)] = std::string(value);
}

// Values from the files show through again without a reload.
void Settings::ClearOverrides() {
    S().overrides.clear();
}

}  // namespace engine
