// The disk misbehaving under a save loop run by the store's writer thread: every file step of
// a save failing with ENOSPC or EIO, once or from then on, or writing short; and the power
// going at any step, which drops what was not synced (a file being written is torn at a
// sector, a rename whose folder was not synced may be undone). The next start always loads the
// last completed save or the one in progress, never the default record.
//
// HOPSCAPE_POWER_LOSS_POINTS sets how many crash points the power-loss test visits (100 by
// default; the long form is 1000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "StoreFixture.h"
#include "engine/core/Log.h"

using Bramble::Bytes;
using Bramble::LocalData;
using engine::LogLevel;
using namespace store_test;

namespace {

bool HasProblems(const engine::CaptureSink& sink) {
    for (const auto& e : sink.entries) {
        if (e.level >= LogLevel::Warning) return true;
    }
    return false;
}

struct PowerCut : std::exception {
    const char* what() const noexcept override { return "the power went"; }
};

// A disk that loses power at its Nth file step. It remembers what a sync makes durable, so
// that after the cut it can put back what a real disk would show.
class PowerLossDisk {
public:
    PowerLossDisk(int cutAt, uint32_t seed) : cutAt_(cutAt), random_(seed) {
        engine::AtomicFile::SetFaultInjector(
            [this](const char* step, const std::string& path) -> engine::AtomicFile::Fault {
                std::lock_guard<std::mutex> lock(mutex_);
                if (off_) throw PowerCut();
                // The folder sync that was asked before this step has completed.
                if (lastStep_ == "dirsync") pendingRenames_.clear();
                lastStep_ = step;
                if (++steps_ == cutAt_) {
                    off_ = true;
                    cutStep_ = step;
                    cutPath_ = path;
                    throw PowerCut();
                }
                if (lastStep_ == "rename") pendingRenames_[path] = engine::AtomicFile::Read(path);
                return engine::AtomicFile::Fault{};
            });
    }
    ~PowerLossDisk() { engine::AtomicFile::SetFaultInjector(nullptr); }

    // What the disk shows after the power comes back.
    void Recover() {
        std::lock_guard<std::mutex> lock(mutex_);
        // A file being written before its sync loses what was not synced: torn at a sector.
        if (cutStep_ == "write" || cutStep_ == "sync" || cutStep_ == "close") {
            const std::string tmp = cutPath_ + ".tmp";
            if (auto bytes = engine::AtomicFile::Read(tmp)) {
                const size_t sectors = bytes->size() / 512 + 1;
                bytes->resize(std::min(bytes->size(),
                                       512 * std::uniform_int_distribution<size_t>(0, sectors)(random_)));
                engine::AtomicFile::SetFaultInjector(nullptr);
                engine::AtomicFile::Write(tmp, *bytes);
            }
        }
        // A rename whose folder was not synced may not have happened.
        for (const auto& [path, before] : pendingRenames_) {
            if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) continue;
            engine::AtomicFile::SetFaultInjector(nullptr);
            if (before) {
                engine::AtomicFile::Write(path, *before);
            } else {
                engine::AtomicFile::Remove(path);
            }
            ++undone;
        }
    }
    bool Cut() const { return off_; }
    int Steps() const { return steps_; }
    int undone = 0;

private:
    std::mutex mutex_;
    int cutAt_;
    std::mt19937 random_;
    int steps_ = 0;
    bool off_ = false;
    std::string lastStep_;
    std::string cutStep_;
    std::string cutPath_;
    std::map<std::string, std::optional<Bytes>> pendingRenames_;
};

int PowerLossPoints() {
    const char* text = std::getenv("HOPSCAPE_POWER_LOSS_POINTS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}

}  // namespace

using PowerLoss = StoreFixture;

TEST_F(PowerLoss, EveryCrashPointOfASaveLoopLeavesTheLastOrTheNextSave) {
    const int points = PowerLossPoints();
    int undone = 0;
    int newer = 0;
    for (int cut = 1; cut <= points; ++cut) {
        SCOPED_TRACE("crash point " + std::to_string(cut));
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            std::filesystem::remove_all(entry.path());
        Reopen();
        int completed = 0;  // the last save known to be on disk
        {
            // From the first save of a brand-new folder on: the names file is in play too.
            PowerLossDisk disk(cut, static_cast<uint32_t>(cut));
            for (int next = 1; !disk.Cut(); ++next) {
                try {
                    SaveCount(next);
                    completed = next;
                } catch (const std::exception&) {
                    break;
                }
            }
            LocalData::ResetInstance();  // the process is gone with the power
            disk.Recover();
            undone += disk.undone;
        }
        engine::LogCapture capture;
        Reopen();
        const int loaded = SampleRecord::Cache().count;
        ASSERT_FALSE(HasProblems(*capture)) << capture->entries.front().text;
        ASSERT_TRUE(loaded == completed || loaded == completed + 1)
            << "loaded " << loaded << ", last completed save " << completed;
        if (loaded == completed + 1) ++newer;
        // And the store goes on from there.
        SaveCount(loaded + 1);
        Reopen();
        ASSERT_EQ(SampleRecord::Cache().count, loaded + 1);
    }
    RecordProperty("crash_points", points);
    RecordProperty("renames_undone", undone);
    RecordProperty("loaded_the_save_in_progress", newer);
}

TEST_F(PowerLoss, EveryFileStepFailingWithEveryErrorKeepsALoadableRecord) {
    struct Mode {
        const char* name;
        int error;
        bool persistent;
        bool shortWrite;
    };
    const Mode modes[] = {
        {"ENOSPC once", ENOSPC, false, false},
        {"EIO once", EIO, false, false},
        {"ENOSPC from then on", ENOSPC, true, false},
        {"EIO from then on", EIO, true, false},
        {"a short write", 0, false, true},
    };
    // The file steps of one save of a listed type (record and numbers files).
    SaveCount(1);
    int operations = 0;
    engine::AtomicFile::SetFaultInjector([&](const char*, const std::string&) {
        ++operations;
        return engine::AtomicFile::Fault{};
    });
    SaveCount(2);
    engine::AtomicFile::SetFaultInjector(nullptr);
    ASSERT_GE(operations, 12);

    for (const Mode& mode : modes) {
        for (int failing = 0; failing < operations; ++failing) {
            SCOPED_TRACE(std::string(mode.name) + " at step " + std::to_string(failing));
            for (const auto& entry : std::filesystem::directory_iterator(Dir()))
                std::filesystem::remove_all(entry.path());
            Reopen();
            SaveCount(1);
            int index = 0;
            engine::AtomicFile::SetFaultInjector([&](const char* step, const std::string&) {
                const int at = index++;
                engine::AtomicFile::Fault fault;
                if (at == failing || (mode.persistent && at > failing)) {
                    fault.error = mode.error;
                    fault.shortWrite = mode.shortWrite && std::string(step) == "write";
                }
                return fault;
            });
            bool reported = false;
            try {
                SaveCount(2);
            } catch (const engine::FileError& e) {
                reported = true;
                EXPECT_NE(std::string(e.what()).find(std::strerror(mode.error)), std::string::npos)
                    << e.what();
            }
            engine::AtomicFile::SetFaultInjector(nullptr);
            EXPECT_EQ(reported, mode.error != 0) << "an error is reported, a short write is not one";

            engine::LogCapture capture;
            Reopen();
            const int loaded = SampleRecord::Cache().count;
            EXPECT_FALSE(HasProblems(*capture));
            EXPECT_TRUE(loaded == 1 || loaded == 2) << loaded;
            if (!mode.error) {
                EXPECT_EQ(loaded, 2);
            }
            SaveCount(3);  // the disk works again
            Reopen();
            EXPECT_EQ(SampleRecord::Cache().count, 3);
        }
    }
}

TEST_F(PowerLoss, AKillInTheFirstMomentsOfABrandNewProfileLosesNothing) {
    // Each round starts from an empty folder: the first save writes the record, then the
    // numbers, then the names; a kill between them once left a record the pair did not list.
    std::mt19937 random(31337);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int rounds = 0;
    for (; rounds < 200 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            std::filesystem::remove_all(entry.path());
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        LocalData::ResetInstance();  // no writer thread across the fork
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            Reopen();
            for (int next = 1;; ++next) {
                SaveCount(next);
                if (write(done[1], &next, sizeof next) != sizeof next) _exit(3);
            }
        }
        close(done[1]);
        usleep(std::uniform_int_distribution<int>(0, 50000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int completed = 0;
        while (read(done[0], &completed, sizeof completed) == sizeof completed) {
        }
        close(done[0]);

        engine::LogCapture capture;
        Reopen();
        const int loaded = SampleRecord::Cache().count;
        ASSERT_FALSE(HasProblems(*capture)) << "round " << rounds << ": " << capture->entries.front().text;
        ASSERT_TRUE(loaded == completed || loaded == completed + 1)
            << "round " << rounds << ": loaded " << loaded << ", last completed save " << completed;
    }
    RecordProperty("rounds", rounds);
}
