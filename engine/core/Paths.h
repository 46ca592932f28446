#pragma once
// Where the game keeps its files. Defaults follow the XDG base directories:
//   data   $XDG_DATA_HOME/hopscape    (saved records)
//   config $XDG_CONFIG_HOME/hopscape  (preferences, the player's settings file)
//   state  $XDG_STATE_HOME/hopscape   (logs)
// `--data-dir DIR` points all three at DIR, which is what tests and the save tool use.
#include <optional>
#include <string>

namespace engine {

class Paths {
public:
    // Resolves the folders (and creates them). Without an override the XDG defaults apply.
    static void Configure(const std::optional<std::string>& dataDirOverride);

    static const std::string& PersistentDataPath();
    static const std::string& ConfigPath();
    static const std::string& StatePath();
    // The authored content folder: $HOPSCAPE_CONTENT_DIR when set, else the source tree's content/.
    static const std::string& ContentPath();
};

}  // namespace engine
