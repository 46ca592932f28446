#pragma once
// Settings: named values that a build or a player may change without touching code. Layers,
// later ones winning: the build's file (content/config/settings.json), the player's file
// ($XDG_CONFIG_HOME/hopscape/settings.json), then overrides set in code or on the command line.
// Every read names its default, so a missing file or key never stops the game.
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Reads the two files again (after Paths::Configure). Unreadable files are logged and skipped.
    static void Load();

    static std::string GetString(std::string_view key, std::string_view fallback);
    static int GetInt(std::string_view key, int fallback);
    static double GetDouble(std::string_view key, double fallback);
    static bool GetBool(std::string_view key, bool fallback);
    static bool Has(std::string_view key);

    // Why `value` cannot be the setting `key` ("device.memory_mb: not an integer: 12abc"), or
    // an empty text when it can. Only the settings the engine reads as numbers, booleans or
    // keys are known; any text fits any other key. `--set` refuses what this refuses.
    static std::string CheckValue(std::string_view key, std::string_view value);

    // Overrides beat both files; tests and `--set key=value` use them.
    static void Override(std::string_view key, std::string_view value);
    static void ClearOverrides();
};

}  // namespace engine
