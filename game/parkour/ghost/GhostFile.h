#pragma once
// The best run of each level, one file per level in the persistent data folder
// (ghosts/<level>.ghost). The file is replaced whole and crash-safely, so an interrupted write
// leaves the previous ghost; a file that cannot be read (damaged, cut short, written for
// another level, or not a ghost at all) is ignored with a warning and left in place until a
// better run replaces it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

    // SaveIfBetter on the ghost writer thread, so that no frame waits for the stored ghost to
    // be read or the new one to reach the disk. The run is copied here; encoding it, reading
    // the stored ghost, comparing and writing happen there, one save after another. `onSaved` is told on
    // the main thread (in a frame's input phase, or in FinishSaves) once the run is written;
    // a failure is logged there as SaveIfBetter logs it. A save asked for while a faster run of
    // the same level still waits its turn is dropped; a faster one replaces the waiting one.
    static void SaveIfBetterLater(const GhostRun& run, std::function<void()> onSaved = nullptr);
    // Delivers what the writer finished: the warnings of its reads, failures, `onSaved`.
    static void Pump();
    // Waits until every save asked for is done, then delivers them (quitting and tests).
    static void FinishSaves();

private:
    struct Writer;
    // The process's ghost writer, made on first use when `create`.
    static Writer* TheWriter(bool create);
    // The stored ghost of `level` without logging; `warning` says why a file was ignored.
    static std::optional<GhostRun> LoadQuietly(const std::string& level, std::string& warning);
    // Writes `bytes` (a run `bestTime` long) over the stored ghost of `level` when faster.
    // Throws engine::FileError; `warnings` gets the reasons a stored file was ignored.
    static bool ReplaceIfFaster(const std::string& level, const std::vector<uint8_t>& bytes, float bestTime,
                                std::vector<std::string>& warnings);
};
