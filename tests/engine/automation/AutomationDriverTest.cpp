// The automation driver runs scripts against a live scene the way a person would.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/AutomationDriver.h"
#include "engine/automation/EventLog.h"
#include "engine/core/AtomicFile.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "support/TempDir.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Puts the driver into a known state around each test. A test loads a script, steps frames so the
// driver can carry it out, and watches for the quit request that a script's "quit" raises.
class Driver : public hopscape_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        AutomationDriver::Reset();
        AutomationDriver::Install();
    }
    void TearDown() override {
        AutomationDriver::Reset();
        // A script's quit request stays set until it is cleared, and the loops here would then
        // stop before their first frame.
        Runtime::I().ClearQuitRequest();
        UITest::TearDown();
    }
    // The limit keeps a script that never quits from hanging the test. Callers check the outcome
    // themselves.
    void RunUntilQuit(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !Runtime::I().QuitRequested(); ++i) Frames(1);
    }
};

}  // namespace

TEST_F(Driver, TapsAnInterfaceObjectByItsPathAndDumpsTheState) {
    hopscape_test::TempDir dir;
    GameObject* canvas = MakeCanvas();
    auto* image = MakeImage("Play", canvas, {200, -100}, {160, 60});
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The section's name becomes a key at the top of the dumped state, next to the driver's own
    // "time" and "scene".
    AutomationDriver::SetDumpSection("player", [] { return Value::Object{{"alive", true}}; });

    std::string error;
    // The steps run in order: the tap comes after two frames, and the wait of 0.5 s ahead of the
    // dump is why the dumped time must be at least 0.5.
    ASSERT_TRUE(AutomationDriver::LoadScriptText(
        "frames 2\ntap Canvas/Play\nwait 0.5\ndump " + dir.File("state.json") + "\nquit\n", error))
        << error;
    RunUntilQuit();
    EXPECT_EQ(clicks, 1);
    auto text = AtomicFile::ReadText(dir.File("state.json"));
    ASSERT_TRUE(text);
    auto state = nlohmann::json::parse(*text);
    EXPECT_TRUE(state["player"]["alive"]);
    EXPECT_GE(state["time"].get<double>(), 0.5);
    EXPECT_TRUE(state.contains("scene"));
    EXPECT_TRUE(AutomationDriver::Finished());
}

TEST_F(Driver, AwaitHoldsTheScriptUntilTheEventsArriveAndFailsTheRunWhenTheyDoNot) {
    hopscape_test::TempDir dir;
    // The await command is answered by events written to this log, so it is opened before the
    // script runs.
    ASSERT_TRUE(EventLog::Open(dir.File("events.jsonl")));
    std::string error;
    // The answer comes after many frames, as a reply from another thread would.
    ASSERT_TRUE(AutomationDriver::LoadScriptText("await reply 2 30\nquit\n", error)) << error;
    for (int i = 0; i < 50; ++i) Frames(1);
    EventLog::Write("reply");
    for (int i = 0; i < 50; ++i) Frames(1);
    EXPECT_FALSE(Runtime::I().QuitRequested()) << "one of two replies is not enough";
    EventLog::Write("reply");
    // Once the second reply is in, a few frames must be enough to end the wait and reach the quit.
    RunUntilQuit(5);
    EXPECT_TRUE(Runtime::I().QuitRequested());
    EXPECT_FALSE(AutomationDriver::Failed());

    Runtime::I().ClearQuitRequest();
    ASSERT_TRUE(AutomationDriver::LoadScriptText("await never 1 0.05\nquit\n", error)) << error;
    // Bounded by real time instead of a frame count, because stepped frames may go by much faster
    // than the clock.
    const auto start = std::chrono::steady_clock::now();
    while (!Runtime::I().QuitRequested() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        Frames(1);
    EXPECT_TRUE(AutomationDriver::Failed()) << "a reply that never comes ends the run as a failure";
    EventLog::Close();
}

TEST_F(Driver, StickAndJumpReachTheVirtualControls) {
    std::string error;
    ASSERT_TRUE(AutomationDriver::LoadScriptText("stick 0 1\nframes 3\njump\nstick 0 0\nquit\n", error));
    // Both inputs last for only part of the run, so they are looked at after each frame and
    // remembered once seen.
    bool sawForward = false, sawJump = false;
    for (int i = 0; i < 20 && !Runtime::I().QuitRequested(); ++i) {
        Frames(1);
        sawForward |= Input::Stick().vertical > 0.9f;
        sawJump |= Input::GetButtonDown(JUMP_BUTTON);
    }
    EXPECT_TRUE(sawForward);
    EXPECT_TRUE(sawJump);
    // The script's closing "stick 0 0" must have let go of the stick.
    EXPECT_LT(Input::Stick().vertical, 0.1f);
}

TEST_F(Driver, ARecordedRunReplaysTheSameInput) {
    hopscape_test::TempDir dir;
    const std::string recording = dir.File("run.txt");
    // Runs a script for at most 120 frames and notes one line a frame, such as "7:0.5,1,0" for
    // frame, stick and jump button. It clears the quit request at the end, or the next capture
    // would stop at once.
    auto capture = [&](const std::string& script) {
        std::vector<std::string> seen;
        std::string error;
        EXPECT_TRUE(AutomationDriver::LoadScriptText(script, error)) << error;
        for (int i = 0; i < 120 && !Runtime::I().QuitRequested(); ++i) {
            Frames(1);
            std::ostringstream line;
            line << Time::FrameCount() << ":" << Input::Stick().horizontal << "," << Input::Stick().vertical
                 << "," << Input::GetButton(JUMP_BUTTON);
            seen.push_back(line.str());
        }
        Runtime::I().ClearQuitRequest();
        return seen;
    };
    // Recording starts before the script is loaded, so that its first input is included.
    ASSERT_TRUE(AutomationDriver::StartRecording(recording));
    auto original = capture("frames 5\nstick 0.5 1\nframes 10\njump\nframes 4\nstick 0 0\nframes 5\nquit\n");
    AutomationDriver::StopRecording();

    auto text = AtomicFile::ReadText(recording);
    ASSERT_TRUE(text);
    // Runtime, input and scripted input are all cleared, so the replay does not start with a stick
    // or button left over from the first run.
    Runtime::I().Reset();
    Input::Reset();
    ScriptedInput::Clear();
    // The recording is itself a script. The added lines let it run on for ten frames and then end
    // it.
    auto replay = capture(*text + "frames 10\nquit\n");
    // Frame numbers restart with the runtime; compare the input states frame by frame.
    ASSERT_GE(replay.size(), 20u);
    // The first 20 frames take in the stick push after 5 frames and the jump about 10 frames
    // later.
    for (size_t i = 0; i < 20; ++i) {
        // Cutting at the colon drops the frame number and leaves the input state.
        EXPECT_EQ(original[i].substr(original[i].find(':')), replay[i].substr(replay[i].find(':'))) << i;
    }
}
