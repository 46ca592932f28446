#include "game/parkour/ghost/GhostFile.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "game/lib/store/SaveWriter.h"

std::string GhostFile::PathOf(const std::string& level) {
    if (level.empty() || level.size() > 64) return {};
    for (char c : level) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return {};
    }
    return engine::Paths::PersistentDataPath() + "/" + FOLDER + "/" + level + EXTENSION;
}

std::optional<GhostRun> GhostFile::LoadQuietly(const std::string& level, std::string& warning) {
    std::string path = PathOf(level);
    if (path.empty()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = engine::AtomicFile::Read(path);
    } catch (const engine::FileError& e) {
        warning = std::string("Ghost file ignored: ") + e.what();
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<GhostRun> run = DecodeGhost(*bytes, error);
    if (!run) {
        warning = "Ghost file ignored (" + error + "): " + path;
        return std::nullopt;
    }
    if (run->level != level) {
        warning = "Ghost file ignored (recorded in " + run->level + "): " + path;
        return std::nullopt;
    }
    return run;
}

std::optional<GhostRun> GhostFile::Load(const std::string& level) {
    std::string warning;
    std::optional<GhostRun> run = LoadQuietly(level, warning);
    if (!warning.empty()) engine::Log::Warning(warning);
    return run;
}

bool GhostFile::ReplaceIfFaster(const std::string& level, const std::vector<uint8_t>& bytes, float bestTime,
                                std::vector<std::string>& warnings) {
    std::string warning;
    std::optional<GhostRun> stored = LoadQuietly(level, warning);
    if (!warning.empty()) warnings.push_back(std::move(warning));
    if (stored && stored->bestTime <= bestTime) return false;
    engine::AtomicFile::CreateDirectories(engine::Paths::PersistentDataPath() + "/" + FOLDER);
    engine::AtomicFile::Write(PathOf(level), bytes);
    return true;
}

namespace {

constexpr const char* NOT_SAVED = "Ghost not saved, the previous one stays: ";

void LogAll(const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) engine::Log::Warning(w);
}

}  // namespace

bool GhostFile::SaveIfBetter(const GhostRun& run) {
    std::string path = PathOf(run.level);
    if (path.empty() || run.bestTime <= 0 || run.samples.empty()) return false;
    std::vector<std::string> warnings;
    bool written = false;
    try {
        written = ReplaceIfFaster(run.level, EncodeGhost(run), run.bestTime, warnings);
    } catch (const engine::FileError& e) {
        LogAll(warnings);
        engine::Log::Error(std::string(NOT_SAVED) + e.what());
        return false;
    }
    LogAll(warnings);
    return written;
}

// ---- the writer thread ---------------------------------------------------------------------

struct GhostFile::Writer {
    // A save asked for and not yet delivered.
    struct Asked {
        uint64_t generation = 0;
        float bestTime = 0;
        std::function<void()> onSaved;
    };
    // Main thread: by level, the saves not yet delivered, oldest first (each faster than the
    // one before it).
    std::unordered_map<std::string, std::vector<Asked>> asked;
    uint64_t generation = 0;
    // The warnings of the writer's reads, logged on the main thread (the log is not shared).
    std::mutex warningsMutex;
    std::vector<std::string> warnings;
    void Keep(std::vector<std::string>& found) {
        if (found.empty()) return;
        std::lock_guard<std::mutex> lock(warningsMutex);
        for (std::string& w : found) warnings.push_back(std::move(w));
    }
    // The newest run asked for of each level with the number of its save; the writer's job
    // names the level and the number, and encodes the run itself.
    struct Waiting {
        uint64_t generation = 0;
        GhostRun run;
    };
    std::mutex runsMutex;
    std::unordered_map<std::string, Waiting> runs;
    // Last: destroyed first, so a save still queued at exit is written while the rest stands.
    Bramble::SaveWriter thread{[this](const Bramble::SaveWriter::Job& job, bool& written) {
        GhostRun run;
        {
            std::lock_guard<std::mutex> lock(runsMutex);
            auto it = runs.find(job.className);
            // A newer run asked for after this job was taken has its own job.
            if (it == runs.end() || it->second.generation != job.generation) return;
            run = std::move(it->second.run);
            runs.erase(it);
        }
        std::vector<std::string> found;
        try {
            written = ReplaceIfFaster(run.level, EncodeGhost(run), run.bestTime, found);
        } catch (...) {
            Keep(found);
            throw;
        }
        Keep(found);
    }};
};

GhostFile::Writer* GhostFile::TheWriter(bool create) {
    static std::unique_ptr<Writer> writer;
    if (!writer && create) {
        writer = std::make_unique<Writer>();
        // What the writer finished reaches the game on its main thread, once a frame.
        engine::Runtime::I().AddSystem(engine::FramePhase::Input, [] { Pump(); });
    }
    return writer.get();
}

void GhostFile::SaveIfBetterLater(const GhostRun& run, std::function<void()> onSaved) {
    if (PathOf(run.level).empty() || run.bestTime <= 0 || run.samples.empty()) return;
    Writer& writer = *TheWriter(true);
    std::vector<Writer::Asked>& waiting = writer.asked[run.level];
    // The writer keeps only the newest save of a level that waits its turn, so a slower run
    // must not take the place of a faster one; the faster one beats it on disk anyway.
    if (!waiting.empty() && waiting.back().bestTime <= run.bestTime) return;
    waiting.push_back(Writer::Asked{++writer.generation, run.bestTime, std::move(onSaved)});
    {
        std::lock_guard<std::mutex> lock(writer.runsMutex);
        writer.runs[run.level] = Writer::Waiting{writer.generation, run};
    }
    writer.thread.Submit(Bramble::SaveWriter::Job{run.level, {}, writer.generation});
}

void GhostFile::Pump() {
    Writer* writer = TheWriter(false);
    if (!writer) return;
    std::vector<std::string> warnings;
    {
        std::lock_guard<std::mutex> lock(writer->warningsMutex);
        warnings.swap(writer->warnings);
    }
    LogAll(warnings);
    for (const Bramble::SaveWriter::Result& result : writer->thread.TakeResults()) {
        std::function<void()> onSaved;
        auto it = writer->asked.find(result.className);
        if (it != writer->asked.end()) {
            // The saves before this one that it replaced in the queue are done with it.
            std::vector<Writer::Asked>& waiting = it->second;
            while (!waiting.empty() && waiting.front().generation <= result.generation) {
                if (waiting.front().generation == result.generation)
                    onSaved = std::move(waiting.front().onSaved);
                waiting.erase(waiting.begin());
            }
            if (waiting.empty()) writer->asked.erase(it);
        }
        if (!result.ok) {
            engine::Log::Error(std::string(NOT_SAVED) + result.message);
        } else if (result.recordWritten && onSaved) {
            onSaved();
        }
    }
}

void GhostFile::FinishSaves() {
    Writer* writer = TheWriter(false);
    if (!writer) return;
    writer->thread.WaitIdle();
    Pump();
}
