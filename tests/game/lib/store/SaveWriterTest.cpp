// Saves leave the frame: the store's writer thread writes them in order (record, then the
// numbers, then the names of a new record type), a save asked for while another waits replaces
// it, loads see the newest save at once, and a failing disk comes back on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "StoreFixture.h"
#include "engine/core/Log.h"

using Bramble::LocalData;
using namespace store_test;

namespace {

// Holds the writer inside its first file step until Release().
class Gate {
public:
    Gate() {
        engine::AtomicFile::SetFaultHook([this](const char*, const std::string&) {
            std::unique_lock<std::mutex> lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            return true;
        });
    }
    ~Gate() {
        Release();
        LocalData::I().WaitForWrites();
        engine::AtomicFile::SetFaultHook(nullptr);
    }
    void WaitEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

}  // namespace

using SaveWriter = StoreFixture;

TEST_F(SaveWriter, SavesAskedForWhileOneIsWrittenCoalesceAndLoadsSeeTheNewest) {
    SaveCount(1);
    const uint64_t before = LocalData::I().CoalescedSaves();
    {
        Gate gate;
        SampleRecord& record = SampleRecord::Cache();
        record.count = 2;
        record.Save();
        gate.WaitEntered();  // the save of 2 is being written and cannot finish
        for (int count = 3; count <= 50; ++count) {
            record.count = count;
            record.Save();  // returns at once: the writer is busy
        }
        record.count = -1;
        EXPECT_EQ(SampleRecord::Load().count, 50) << "a load in this process reads the newest save";
        gate.Release();
    }
    EXPECT_EQ(LocalData::I().CoalescedSaves() - before, 47u) << "3 to 50 went out as one write";
    EXPECT_EQ(RecordSeq("SampleRecord"), 3) << "1, then 2, then 50: one number per write";
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{3}));
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 50);
}

TEST_F(SaveWriter, WritesRecordThenNumbersThenNamesOffTheMainThread) {
    std::vector<std::string> paths;
    std::atomic<bool> onMainThread{false};
    const auto main = std::this_thread::get_id();
    engine::AtomicFile::SetFaultHook([&](const char* step, const std::string& path) {
        if (std::string(step) == "open") paths.push_back(path);
        if (std::this_thread::get_id() == main) onMainThread = true;
        return true;
    });
    SaveCount(1);  // a new record type: its key joins the names file
    OtherRecord::Cache().value = 3;
    OtherRecord::Cache().Save();
    SaveCount(2);
    engine::AtomicFile::SetFaultHook(nullptr);
    EXPECT_FALSE(onMainThread) << "no file step runs in the frame";
    EXPECT_EQ(paths, (std::vector<std::string>{RecordPath("SampleRecord"), NumbersPath(), NamesPath(),
                                               RecordPath("OtherRecord"), NumbersPath(), NamesPath(),
                                               RecordPath("SampleRecord"), NumbersPath()}));
}

TEST_F(SaveWriter, AFailingDiskComesBackAsAnEventOnTheMainThread) {
    SaveCount(1);
    std::string failedRecord;
    std::string failedPath;
    std::thread::id reportedOn;
    LocalData::onSaveFailed = [&](const std::string& className, const engine::FileError& error) {
        failedRecord = className;
        failedPath = error.Path();
        reportedOn = std::this_thread::get_id();
    };
    engine::AtomicFile::SetFaultHook([&](const char* step, const std::string& path) {
        return !(std::string(step) == "write" && path == RecordPath("SampleRecord"));
    });
    SampleRecord::Cache().count = 2;
    EXPECT_NO_THROW(SampleRecord::Cache().Save());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (failedRecord.empty() && std::chrono::steady_clock::now() < deadline) {
        LocalData::I().Pump();  // what the game's frame loop does
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::AtomicFile::SetFaultHook(nullptr);
    LocalData::onSaveFailed = nullptr;
    EXPECT_EQ(failedRecord, "SampleRecord");
    EXPECT_EQ(failedPath, RecordPath("SampleRecord"));
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    EXPECT_EQ(SampleRecord::Load().count, 1) << "the record on disk is the one before, and loads read it";
    SaveCount(3);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 3);
}

TEST_F(SaveWriter, QuittingWaitsForEverySave) {
    for (int i = 1; i <= 20; ++i) {
        SampleRecord::Cache().count = i;
        SampleRecord::Cache().Save();
        OtherRecord::Cache().value = i;
        OtherRecord::Cache().Save();
    }
    LocalData::ResetInstance();  // what the end of a run does: the writer finishes first
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 20);
    EXPECT_EQ(OtherRecord::Cache().value, 20);
}
