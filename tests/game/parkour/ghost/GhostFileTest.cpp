// The ghost of a level's best run: its file form keeps every pose within a centimetre, only a
// better run replaces it, an interrupted write keeps the old one, and a file that is damaged,
// cut short, foreign or for another level is ignored with a warning. Saved on the writer
// thread, the same holds, what it did is told on the main thread, and saves asked for while
// one is written keep the fastest run.
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/parkour/ghost/GhostFile.h"
#include "support/TempDir.h"

using engine::Vector3;

namespace {

// A run of `seconds` sampled at the ghost's rate along a winding, climbing path.
GhostRun SampleRun(const std::string& level, float seconds, float bestTime) {
    GhostRun run;
    run.level = level;
    run.playerName = "Mia";
    run.skinIds = {3, 1, 0, 2};
    run.bestTime = bestTime;
    run.checkpointTimes = {0, seconds * 0.25f, seconds * 0.5f};
    uint8_t runState = run.StateIndex("Run");
    uint8_t jumpState = run.StateIndex("Jump");
    for (int i = 0; i * GhostRun::SAMPLE_INTERVAL <= seconds; ++i) {
        float t = i * GhostRun::SAMPLE_INTERVAL;
        GhostSample s;
        s.time = t;
        s.position = Vector3(12.3456f * std::sin(t * 0.3f), 0.8f * t + std::fabs(std::sin(t * 2)), -7.5f * t);
        s.yaw = std::fmod(t * 37.0f, 360.0f);
        s.state = (i % 17 == 0) ? jumpState : runState;
        s.speed = 4.5f;
        run.samples.push_back(s);
    }
    return run;
}

// Whether a line logged at `level` holds `part`.
bool Logged(const engine::CaptureSink& sink, engine::LogLevel level, const std::string& part) {
    for (const engine::LogEntry& e : sink.entries)
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}

class GhostFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = engine::Paths::PersistentDataPath();
        engine::Paths::Configure(dir.Path());
    }
    void TearDown() override {
        GhostFile::FinishSaves();
        engine::AtomicFile::SetFaultHook(nullptr);
        engine::Paths::Configure(previous);
    }
    hopscape_test::TempDir dir{"hopscape-ghost"};
    std::string previous;
};

TEST(GhostRunTest, FileFormKeepsEveryPoseWithinACentimetre) {
    GhostRun run = SampleRun("CourseWorld", 60, 60);
    std::string error;
    std::optional<GhostRun> back = DecodeGhost(EncodeGhost(run), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->playerName, "Mia");
    EXPECT_EQ(back->skinIds, run.skinIds);
    EXPECT_EQ(back->states, run.states);
    ASSERT_EQ(back->samples.size(), run.samples.size());
    for (float t : {0.0f, 0.1f, 7.3f, 30.05f, 59.9f}) {
        GhostSample want = run.SampleAt(t);
        GhostSample got = back->SampleAt(t);
        EXPECT_LT((got.position - want.position).Magnitude(), 0.01f) << "at " << t;
        EXPECT_NEAR(got.yaw, want.yaw, 0.1f) << "at " << t;
        EXPECT_EQ(got.state, want.state) << "at " << t;
    }
    EXPECT_FLOAT_EQ(back->CheckpointTime(2), 30);
}

TEST(GhostRunTest, AFiveMinuteRunStaysWellUnderTwoHundredKilobytes) {
    // Ten samples a second, plus a sample at every change of state: even with a change at
    // every sample a long course stays small.
    EXPECT_LT(EncodeGhost(SampleRun("CourseWorld", 600, 600)).size(), 200u * 1024u);
}

TEST(GhostRunTest, SampleAtBlendsBetweenSamplesAndHoldsAtTheEnds) {
    GhostRun run;
    run.samples = {{0, {0, 0, 0}, 350, 0, 0}, {1, {2, 0, 0}, 10, 0, 0}};
    EXPECT_FLOAT_EQ(run.SampleAt(0.5f).position.x, 1);
    EXPECT_NEAR(std::fmod(run.SampleAt(0.5f).yaw + 360, 360), 0, 1e-3f);  // the short way round
    EXPECT_FLOAT_EQ(run.SampleAt(-3).position.x, 0);
    EXPECT_FLOAT_EQ(run.SampleAt(9).position.x, 2);
}

TEST_F(GhostFileTest, OnlyABetterRunReplacesTheStoredGhost) {
    EXPECT_TRUE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 20, 20)));
    EXPECT_FALSE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 25, 25)));
    EXPECT_FLOAT_EQ(GhostFile::Load("CourseWorld")->bestTime, 20);
    EXPECT_TRUE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 18, 18)));
    EXPECT_FLOAT_EQ(GhostFile::Load("CourseWorld")->bestTime, 18);
}

TEST_F(GhostFileTest, AnInterruptedWriteKeepsThePreviousGhost) {
    ASSERT_TRUE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 20, 20)));
    const std::thread::id main = std::this_thread::get_id();
    for (bool later : {false, true}) {
        for (const char* failing : {"open", "write", "sync", "rename"}) {
            std::string step = failing;
            std::string what = std::string(failing) + (later ? " on the writer thread" : "");
            engine::AtomicFile::SetFaultHook(
                [step](const char* at, const std::string&) { return step != at; });
            engine::LogCapture capture;
            bool told = false;
            if (later) {
                GhostFile::SaveIfBetterLater(SampleRun("CourseWorld", 10, 10), [&] { told = true; });
                GhostFile::FinishSaves();
                EXPECT_FALSE(told) << what;
            } else {
                EXPECT_FALSE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 10, 10))) << what;
            }
            EXPECT_TRUE(Logged(*capture, engine::LogLevel::Error, "Ghost not saved")) << what;
            EXPECT_EQ(std::this_thread::get_id(), main);
            engine::AtomicFile::SetFaultHook(nullptr);
            std::optional<GhostRun> kept = GhostFile::Load("CourseWorld");
            ASSERT_TRUE(kept) << what;
            EXPECT_FLOAT_EQ(kept->bestTime, 20) << what;
        }
    }
}

TEST_F(GhostFileTest, ASaveLaterIsWrittenOnlyWhenFasterAndToldOnTheMainThread) {
    // Something that is not a ghost where the ghost should be: ignored, with the warning
    // logged on the main thread, and replaced.
    std::string path = GhostFile::PathOf("CourseWorld");
    engine::AtomicFile::CreateDirectories(std::filesystem::path(path).parent_path().string());
    engine::AtomicFile::Write(path, std::vector<uint8_t>{1, 2, 3});
    const std::thread::id main = std::this_thread::get_id();
    float best = 0;
    struct Case {
        float time;
        bool written;
    };
    for (const Case& c : {Case{20, true}, Case{25, false}, Case{20, false}, Case{18, true}}) {
        engine::LogCapture capture;
        int told = 0;
        std::thread::id toldOn;
        GhostFile::SaveIfBetterLater(SampleRun("CourseWorld", c.time, c.time), [&] {
            ++told;
            toldOn = std::this_thread::get_id();
        });
        GhostFile::FinishSaves();
        EXPECT_EQ(told, c.written ? 1 : 0) << c.time;
        if (c.written) {
            EXPECT_EQ(toldOn, main) << c.time;
        }
        EXPECT_EQ(Logged(*capture, engine::LogLevel::Warning, "Ghost file ignored"),
                  c.time == 20 && c.written)
            << c.time;
        if (c.written) best = c.time;
        std::optional<GhostRun> stored = GhostFile::Load("CourseWorld");
        ASSERT_TRUE(stored) << c.time;
        EXPECT_FLOAT_EQ(stored->bestTime, best) << c.time;
    }
    EXPECT_EQ(GhostFile::Load("CourseWorld")->samples.size(),
              SampleRun("CourseWorld", 18, 18).samples.size());
}

TEST_F(GhostFileTest, SavesAskedForWhileOneIsWrittenKeepTheFastestRun) {
    // The writer is held in its first write while three more runs of the level are asked for.
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false, released = false;
    engine::AtomicFile::SetFaultHook([&](const char* at, const std::string&) {
        if (std::string(at) != "open") return true;
        std::unique_lock<std::mutex> lock(mutex);
        if (!writing) {
            writing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        return true;
    });
    std::vector<float> told;
    auto ask = [&](float time) {
        GhostFile::SaveIfBetterLater(SampleRun("CourseWorld", time, time),
                                     [&told, time] { told.push_back(time); });
    };
    ask(30);
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return writing; });
    }
    ask(20);  // waits its turn
    ask(15);  // faster: takes the waiting one's place
    ask(25);  // slower than the one waiting: dropped, not put in its place
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    GhostFile::FinishSaves();
    EXPECT_EQ(told, (std::vector<float>{30, 15}));
    ASSERT_TRUE(GhostFile::Load("CourseWorld"));
    EXPECT_FLOAT_EQ(GhostFile::Load("CourseWorld")->bestTime, 15);
}

TEST_F(GhostFileTest, UnreadableFilesAreIgnoredWithAWarning) {
    std::vector<uint8_t> good = EncodeGhost(SampleRun("CourseWorld", 20, 20));
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<uint8_t> otherLevel = EncodeGhost(SampleRun("LavaFloe", 20, 20));
    std::string json = R"({"level": "CourseWorld", "samples": []})";
    std::vector<uint8_t> text(json.begin(), json.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    for (const Case& c :
         {Case{"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3), "checksum"},
          Case{"one bit flipped", flipped, "checksum"},
          Case{"another level's", otherLevel, "recorded in LavaFloe"},
          Case{"not a ghost", text, "not a ghost"}, Case{"empty", {}, "too short"}}) {
        std::string path = GhostFile::PathOf("CourseWorld");
        engine::AtomicFile::CreateDirectories(std::filesystem::path(path).parent_path().string());
        engine::AtomicFile::Write(path, c.bytes);
        engine::LogCapture capture;
        EXPECT_FALSE(GhostFile::Load("CourseWorld")) << c.what;
        EXPECT_TRUE(Logged(*capture, engine::LogLevel::Warning, "Ghost file ignored")) << c.what;
        EXPECT_TRUE(Logged(*capture, engine::LogLevel::Warning, c.reason)) << c.what;
        // A good run replaces what could not be read.
        EXPECT_TRUE(GhostFile::SaveIfBetter(SampleRun("CourseWorld", 30, 30))) << c.what;
        EXPECT_TRUE(GhostFile::Load("CourseWorld")) << c.what;
    }
}

TEST(GhostFilePathTest, LevelNamesThatCouldLeaveTheFolderHaveNoFile) {
    for (const char* name : {"", "../UserData", "a/b", "Course World", "x\\y", ".."})
        EXPECT_EQ(GhostFile::PathOf(name), "") << name;
    EXPECT_NE(GhostFile::PathOf("Level_3"), "");
}

}  // namespace
