// Saves that stop half way: a crash, a full disk, a refused write. The player's last completed
// save, or the one in progress, must always come back, never the default record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/core/Log.h"

using Bramble::LocalData;
using engine::LogLevel;
using namespace store_test;

namespace {

struct Step {
    std::string step;
    std::string path;
};

// Installs a fault hook for the scope: `fail(step, path, index)` says which step fails.
class FaultScope {
public:
    explicit FaultScope(std::function<bool(const std::string&, const std::string&, int)> fail) {
        engine::AtomicFile::SetFaultHook([this, fail](const char* step, const std::string& path) {
            const int index = static_cast<int>(steps.size());
            steps.push_back({step, path});
            return !fail(step, path, index);
        });
    }
    ~FaultScope() { engine::AtomicFile::SetFaultHook(nullptr); }
    std::vector<Step> steps;
};

bool HasProblems(const engine::CaptureSink& sink) {
    for (const auto& e : sink.entries) {
        if (e.level >= LogLevel::Warning) return true;
    }
    return false;
}

}  // namespace

using CrashSafety = StoreFixture;

TEST_F(CrashSafety, StopBetweenRecordAndSequenceKeepsTheNewRecord) {
    SaveCount(1);
    SaveCount(2);
    {
        FaultScope faults(
            [&](const std::string&, const std::string& path, int) { return path == NumbersPath(); });
        try {
            SaveCount(3);
            ADD_FAILURE() << "the failed sequence write was not reported";
        } catch (const engine::FileError& e) {
            EXPECT_EQ(e.Path(), NumbersPath());
        }
    }
    EXPECT_EQ(RecordSeq("SampleRecord"), 3);
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{2}));

    engine::LogCapture capture;
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 3);
    EXPECT_FALSE(HasProblems(*capture));
    // The pair caught up on the load, so the next run agrees without help.
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{3}));
    SaveCount(4);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 4);
    EXPECT_EQ(RecordSeq("SampleRecord"), 4);
}

TEST_F(CrashSafety, RecordNeverRunsTwoAheadOfTheSequenceOnDisk) {
    SaveCount(1);
    {
        // The disk refuses the numbers file twice in a row: the second save must not write a
        // record that the pair on disk is two numbers behind.
        FaultScope faults(
            [&](const std::string&, const std::string& path, int) { return path == NumbersPath(); });
        EXPECT_THROW(SaveCount(2), engine::FileError);
        EXPECT_THROW(SaveCount(3), engine::FileError);
    }
    EXPECT_EQ(RecordSeq("SampleRecord"), 2);
    EXPECT_EQ(SampleRecord::Load().count, 2);  // in this process too, the record on disk is the truth

    SaveCount(5);  // the disk works again: pending numbers first, then the record
    EXPECT_EQ(RecordSeq("SampleRecord"), 3);
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{3}));
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 5);
}

TEST_F(CrashSafety, FailedRecordWriteLeavesEverythingAsItWas) {
    SaveCount(1);
    const auto before = engine::AtomicFile::Read(RecordPath("SampleRecord")).value();
    {
        FaultScope faults([&](const std::string& step, const std::string& path, int) {
            return step == "write" && path == RecordPath("SampleRecord");
        });
        try {
            SaveCount(2);
            ADD_FAILURE() << "the full disk was not reported";
        } catch (const engine::FileError& e) {
            EXPECT_EQ(e.Path(), RecordPath("SampleRecord"));
            EXPECT_NE(std::string(e.what()).find(RecordPath("SampleRecord")), std::string::npos);
        }
    }
    EXPECT_EQ(engine::AtomicFile::Read(RecordPath("SampleRecord")).value(), before);
    EXPECT_FALSE(engine::AtomicFile::Exists(RecordPath("SampleRecord") + ".tmp"));
    // Neither the byte cache nor the sequence moved on.
    EXPECT_EQ(SampleRecord::Load().count, 1);
    SaveCount(3);
    EXPECT_EQ(RecordSeq("SampleRecord"), 2);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 3);
}

TEST_F(CrashSafety, ReadOnlyFolderRefusesTheSaveAndKeepsTheRecord) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the fault hook covers this case";
    SaveCount(1);
    ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
    EXPECT_THROW(SaveCount(2), engine::FileError);
    chmod(Dir().c_str(), 0755);
    EXPECT_EQ(SampleRecord::Load().count, 1);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 1);
}

TEST_F(CrashSafety, EveryFailingFileOperationOfASaveKeepsALoadableRecord) {
    // Count the file operations of one save of a type already listed in the pair.
    SaveCount(1);
    int operations = 0;
    {
        FaultScope counting([](const std::string&, const std::string&, int) { return false; });
        SaveCount(2);
        operations = static_cast<int>(counting.steps.size());
    }
    ASSERT_GE(operations, 10);  // two whole-file writes of at least five steps each

    for (int failing = 0; failing < operations; ++failing) {
        SCOPED_TRACE(failing);
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            std::filesystem::remove(entry.path());
        Reopen();
        SaveCount(1);

        bool recordFailed = false;
        {
            FaultScope faults([&](const std::string& step, const std::string& path, int index) {
                if (index != failing) return false;
                // A failed folder sync comes after the rename: the new record is in place.
                recordFailed = path == RecordPath("SampleRecord") && step != "dirsync";
                return true;
            });
            EXPECT_THROW(SaveCount(2), engine::FileError);
        }

        engine::LogCapture capture;
        Reopen();
        const int loaded = SampleRecord::Cache().count;
        EXPECT_FALSE(HasProblems(*capture));
        EXPECT_EQ(loaded, recordFailed ? 1 : 2);

        SaveCount(3);
        Reopen();
        EXPECT_EQ(SampleRecord::Cache().count, 3);
    }
}

TEST_F(CrashSafety, KilledSaveLoopAlwaysLeavesTheLastOrTheNextSave) {
    SaveCount(0);  // the type is listed in the pair before any kill
    std::mt19937 random(20240607);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    int expected = 0;  // the last save known to be complete
    int rounds = 0;
    int repairs = 0;  // rounds whose kill fell between the record and its sequence files
    // The kill falls anywhere in the first few milliseconds of the child's life. A slow build
    // (a sanitizer's) may not finish a save that soon: the window then widens until it does.
    int windowMicros = 4000;
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        // The store's writer thread would not exist in the child: fork with no store, and let
        // the child make its own (threads and all).
        LocalData::ResetInstance();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            Reopen();
            for (int next = SampleRecord::Cache().count + 1;; ++next) {
                SaveCount(next);
                if (write(done[1], &next, sizeof next) != sizeof next) _exit(3);
            }
        }
        close(done[1]);
        usleep(std::uniform_int_distribution<int>(0, windowMicros)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int completed = 0;
        bool any = false;
        while (read(done[0], &completed, sizeof completed) == sizeof completed) {
            expected = completed;
            any = true;
        }
        if (!any) windowMicros = std::min(2 * windowMicros, 256000);
        close(done[0]);

        engine::LogCapture capture;
        Reopen();
        const int loaded = SampleRecord::Cache().count;
        ASSERT_FALSE(HasProblems(*capture)) << "round " << rounds;
        repairs += capture->Count(
            LogLevel::Info, "Data for SampleRecord was saved without its write sequence; sequence repaired.");
        ASSERT_TRUE(loaded == expected || loaded == expected + 1)
            << "round " << rounds << ": loaded " << loaded << ", last completed save " << expected;
        expected = loaded;
    }
    EXPECT_GT(expected, 0);
    RecordProperty("rounds", rounds);
    RecordProperty("repairs", repairs);
}
