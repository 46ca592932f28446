#pragma once
// The best run of each level, one file per level in the persistent data folder
// (ghosts/<level>.ghost). The file is replaced whole and crash-safely, so an interrupted write
// leaves the previous ghost; a file that cannot be read (damaged, cut short, written for
// another level, or not a ghost at all) is ignored with a warning and left in place until a
// better run replaces it.
#include <optional>
#include <string>

#include "game/parkour/ghost/GhostRun.h"

class GhostFile {
public:
    static constexpr const char* FOLDER = "ghosts";
    static constexpr const char* EXTENSION = ".ghost";

    // The file of `level`; empty when the name could leave the folder or is not a scene name
    // (letters, digits, '_' and '-' only).
    static std::string PathOf(const std::string& level);
    // The stored run of `level`, or nothing (no file, or an unreadable one, with a warning).
    static std::optional<GhostRun> Load(const std::string& level);
    // Writes `run` when it beats the stored ghost of its level (or there is none, or the stored
    // one is unreadable). True when written. Disk errors are logged and leave the old file.
    static bool SaveIfBetter(const GhostRun& run);
};
