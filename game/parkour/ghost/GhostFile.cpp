#include "game/parkour/ghost/GhostFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

std::string GhostFile::PathOf(const std::string& level) {
    if (level.empty() || level.size() > 64) return {};
    for (char c : level) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return {};
    }
    return engine::Paths::PersistentDataPath() + "/" + FOLDER + "/" + level + EXTENSION;
}

std::optional<GhostRun> GhostFile::Load(const std::string& level) {
    std::string path = PathOf(level);
    if (path.empty()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = engine::AtomicFile::Read(path);
    } catch (const engine::FileError& e) {
        engine::Log::Warning(std::string("Ghost file ignored: ") + e.what());
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<GhostRun> run = DecodeGhost(*bytes, error);
    if (!run) {
        engine::Log::Warning("Ghost file ignored (" + error + "): " + path);
        return std::nullopt;
    }
    if (run->level != level) {
        engine::Log::Warning("Ghost file ignored (recorded in " + run->level + "): " + path);
        return std::nullopt;
    }
    return run;
}

bool GhostFile::SaveIfBetter(const GhostRun& run) {
    std::string path = PathOf(run.level);
    if (path.empty() || run.bestTime <= 0 || run.samples.empty()) return false;
    std::optional<GhostRun> stored = Load(run.level);
    if (stored && stored->bestTime <= run.bestTime) return false;
    try {
        engine::AtomicFile::CreateDirectories(engine::Paths::PersistentDataPath() + "/" + FOLDER);
        engine::AtomicFile::Write(path, EncodeGhost(run));
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Ghost not saved, the previous one stays: ") + e.what());
        return false;
    }
    return true;
}
