#pragma once
// The key-value preference store: integers, floats and strings in a JSON file in the config
// folder. Every change is written at once (crash-safely), so nothing waits for a clean exit.
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The file behind the store; reading it again picks up a changed folder (tests).
    static std::string FilePath();
    static void Reload();
};

}  // namespace engine
