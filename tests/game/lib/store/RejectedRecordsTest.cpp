// A record the store refuses is never lost: it is set aside beside the live file (the newest
// three kept), and one that passes again later (after a launch under another application id)
// comes back by itself. Whatever stands where a record should be (a folder, a FIFO, a link to
// an endless device, a huge file) is refused at once, not read or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "StoreFixture.h"
#include "engine/core/Log.h"
#include "game/lib/store/RejectedFiles.h"

using Bramble::Bytes;
using Bramble::LoadOutcome;
using Bramble::LocalData;
using Bramble::RejectedFiles::List;
using engine::LogLevel;
using namespace store_test;

namespace {

const std::string REJECTED =
    "Data for SampleRecord has been modified externally or is corrupted. Resetting to default.";

}  // namespace

using RejectedRecords = StoreFixture;

TEST_F(RejectedRecords, TheNewestThreeRefusedFilesAreKept) {
    std::vector<Bytes> refused;
    for (int i = 0; i < 5; ++i) {
        SaveCount(10 + i);
        Bytes bad = LocalData::AddSeq(99, ToBytes("{\"count\":" + std::to_string(i) + "}"));
        WritePlain(RecordPath("SampleRecord"), bad);
        refused.push_back(engine::AtomicFile::Read(RecordPath("SampleRecord")).value());
        Reopen();
        EXPECT_EQ(SampleRecord::Cache().count, 0);
    }
    const auto kept = List(RecordPath("SampleRecord"));
    ASSERT_EQ(kept.size(), 3u);
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]);
        EXPECT_EQ(engine::AtomicFile::Read(kept[i]).value(), refused[4 - i]) << "newest first";
        EXPECT_NE(kept[i].find(LocalData::GetKey("SampleRecord") + ".rejected-"), std::string::npos);
    }
}

TEST_F(RejectedRecords, ALaunchUnderAnotherApplicationIdCostsNothing) {
    // The cipher key comes from the application id: another id reads every file as noise.
    const Bytes otherKey = {0x33, 0x44, 0x55, 0x66};
    SaveCount(42);
    OtherRecord::Cache().value = 7;
    OtherRecord::Cache().Save();
    Settle();

    {
        engine::LogCapture capture;
        Reopen(otherKey);
        EXPECT_EQ(SampleRecord::Cache().count, 0);
        EXPECT_TRUE(capture->Contains(
            LogLevel::Warning,
            "The write sequence files are damaged; stored records load as default until saved again."));
        EXPECT_TRUE(capture->Contains(LogLevel::Warning, REJECTED));
    }
    SaveCount(1);  // what start-up does: the default record is saved at once

    engine::LogCapture capture;
    Reopen();  // the usual id again
    EXPECT_EQ(SampleRecord::Cache().count, 42);
    EXPECT_EQ(OtherRecord::Cache().value, 7) << "a record the other launch never touched loads too";
    EXPECT_TRUE(std::any_of(capture->entries.begin(), capture->entries.end(), [](const engine::LogEntry& e) {
        return e.text.rfind("Data for SampleRecord restored from ", 0) == 0;
    })) << "the player is told";
    SaveCount(43);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 43);
}

TEST_F(RejectedRecords, WhatIsNotARegularFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> plant;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inner"); },
         "cannot read a folder"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "cannot read a FIFO"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "cannot read a character device"},
        {"a file over 1 MiB",
         [](const std::string& p) { engine::AtomicFile::Write(p, std::string((1 << 20) + 1, 'x')); },
         "cannot read: larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            std::filesystem::remove_all(entry.path());
        Reopen();
        SaveCount(5);
        std::filesystem::remove(RecordPath("SampleRecord"));
        c.plant(RecordPath("SampleRecord"));
        Reopen();

        engine::LogCapture capture;
        LoadOutcome outcome = LoadOutcome::Stored;
        EXPECT_EQ(SampleRecord::Load(&outcome).count, 0);
        EXPECT_EQ(outcome, LoadOutcome::Rejected);
        ASSERT_FALSE(capture->entries.empty());
        const std::string& said = capture->entries[0].text;
        EXPECT_EQ(said.rfind("Data for SampleRecord cannot be read (" + std::string(c.reason), 0), 0u)
            << said;
        EXPECT_EQ(List(RecordPath("SampleRecord")).size(), 1u)
            << "set aside, so the next save can take its place";
        SaveCount(6);
        Reopen();
        EXPECT_EQ(SampleRecord::Cache().count, 6);
    }
}
