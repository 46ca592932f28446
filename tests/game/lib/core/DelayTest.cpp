/*
 * Checks on which frame delayed and repeated callbacks run, and what ends them early. A test
 * starts a sequence on a Host through ExtensionMethods, steps the runtime with Frames and compares
 * the events that Call() and Done() have written. A returned handle can be asked whether the
 * sequence still runs, or be disposed; a null handle means that nothing is left waiting. Resetting
 * the runtime sets the frame count back to 0, so the expected frame numbers depend on every Frames
 * call since the last reset.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/lib/core/ExtensionMethods.h"
#include "tests/game/lib/core/FrameFixture.h"

using namespace engine;
using Bramble::DisposableSequence;
using Bramble::ExtensionMethods;
using hopscape_test::FrameTest;

namespace {

// Has no behaviour of its own; it gives the sequences a component, and so a game object, to run
// on.
class Host : public Component {};

// Records each callback as "call@frame" / "done@frame"; at 60 frames a second an interval of
// 0.5 s is 30 frames.
class TimedCalls : public FrameTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it resets the runtime, and a host created earlier would
        // be lost with it.
        FrameTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    ExtensionMethods::Action Call() {
        // The frame count is read when the callback runs, not when Call() builds it.
        return [this] { events.push_back("call@" + std::to_string(Time::FrameCount())); };
    }
    ExtensionMethods::Action Done() {
        return [this] { events.push_back("done@" + std::to_string(Time::FrameCount())); };
    }
    Host* host = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TimedCalls, DelayRunsOnceAfterItsTimeAtOnceForZeroAndNeverForNegative) {
    struct Case {
        float timeSec;
        bool handleReturned;
        Events atReturn;
        Events after;
    };
    // atReturn is compared before any frame has run. For a time of 0 the call is made inside Delay
    // itself, so it is already recorded and there is no handle to return.
    for (const Case& c : {Case{0.5f, true, {}, {"call@30"}}, Case{0, false, {"call@0"}, {"call@0"}},
                          Case{-1, false, {}, {}}}) {
        // The reset brings the frame count back to 0, so each case can expect the same frame
        // numbers. It also removes the old host, so a new one is needed.
        Runtime::I().Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
        events.clear();
        auto handle = ExtensionMethods::Delay(host, c.timeSec, Call());
        EXPECT_EQ(handle != nullptr, c.handleReturned) << c.timeSec;
        EXPECT_EQ(events, c.atReturn) << c.timeSec;
        // This is three times the longest delay, so a wrongly repeated call would show up.
        Frames(90);
        EXPECT_EQ(events, c.after) << c.timeSec;
        if (handle) {
            EXPECT_FALSE(handle->IsRunning()) << c.timeSec;
        }
    }
    // On the immediate path a null action must be skipped, not called.
    EXPECT_EQ(ExtensionMethods::Delay(host, 0, nullptr), nullptr);
}

TEST_F(TimedCalls, RepeatActionCallsAndCompletesOnSchedule) {
    struct Case {
        const char* what;
        float timeSec;
        int count;
        bool doOnStart;
        bool handleReturned;
        Events events;  // after 150 frames
    };
    // A call on start counts towards the total: three calls then end at frame 60 instead of 90.
    // The completion comes in the same frame as the last call. With no interval a counted repeat
    // runs in one go, but an endless one could never return, so it makes no call at all.
    const Case cases[] = {
        {"three", 0.5f, 3, false, true, {"call@30", "call@60", "call@90", "done@90"}},
        {"three, first at once", 0.5f, 3, true, true, {"call@0", "call@30", "call@60", "done@60"}},
        {"one, at once", 0.5f, 1, true, false, {"call@0", "done@0"}},
        {"none", 0.5f, 0, false, false, {"done@0"}},
        // A count of zero has no call to make on start and must not turn into forever.
        {"none, on start", 0.5f, 0, true, false, {"done@0"}},
        {"zero interval", 0, 3, false, false, {"call@0", "call@0", "call@0", "done@0"}},
        {"zero interval, on start", 0, 2, true, false, {"call@0", "call@0", "done@0"}},
        {"zero interval forever", 0, -1, false, false, {}},
        {"negative interval", -0.5f, 3, false, false, {}},
        {"forever", 0.5f, -1, false, true, {"call@30", "call@60", "call@90", "call@120", "call@150"}},
        {"forever, on start",
         0.5f,
         -1,
         true,
         true,
         {"call@0", "call@30", "call@60", "call@90", "call@120", "call@150"}},
    };
    for (const Case& c : cases) {
        Runtime::I().Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
        events.clear();
        auto handle = ExtensionMethods::RepeatAction(host, c.timeSec, c.count, Call(), Done(), c.doOnStart);
        EXPECT_EQ(handle != nullptr, c.handleReturned) << c.what;
        Frames(150);
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST_F(TimedCalls, ShorterRepeatFormsMeanForeverOrNoCompletion) {
    int calls = 0;
    // Without a count these forms run forever, so the completion passed to the second one is never
    // reached. The counted form below has no completion.
    auto forever = ExtensionMethods::RepeatAction(host, 0.5f, [&] { ++calls; });
    auto foreverWithCompletion = ExtensionMethods::RepeatAction(host, 0.5f, Call(), Done(), true);
    auto counted = ExtensionMethods::RepeatAction(host, 0.5f, 2, Call());
    Frames(120);
    // 120 frames hold four intervals of 30.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(forever->IsRunning());
    EXPECT_TRUE(foreverWithCompletion->IsRunning());
    EXPECT_FALSE(counted->IsRunning());
    // The entries come from the second and third repeat. Both call at 30 and 60; then the counted
    // one has made its two calls, and 90 and 120 come from the endless one alone.
    EXPECT_EQ(events, (Events{"call@0", "call@30", "call@30", "call@60", "call@60", "call@90", "call@120"}));
}

TEST_F(TimedCalls, DisposingStopsFurtherCallsAndTheCompletion) {
    auto handle = ExtensionMethods::RepeatAction(host, 0.5f, 3, Call(), Done());
    // Frame 45 lies between the first call at 30 and the second at 60, so the disposal happens
    // during a wait.
    Frames(45);
    handle->Dispose();
    EXPECT_FALSE(handle->IsRunning());
    Frames(120);
    EXPECT_EQ(events, Events{"call@30"});
    handle->Dispose();  // a second time is harmless

    auto delayed = ExtensionMethods::Delay(host, 0.5f, Call());
    delayed->Dispose();
    Frames(60);
    EXPECT_EQ(events, Events{"call@30"});
}

TEST_F(TimedCalls, DisposingFromInsideTheCallbackStopsAtOnce) {
    // Declared before the lambda, which captures it by reference. The first call comes 30 frames
    // later, so the handle is assigned by the time it is used.
    std::shared_ptr<DisposableSequence> handle;
    handle = ExtensionMethods::RepeatAction(
        host, 0.5f, 2,
        [&] {
            Call()();
            // The sequence is disposed while its own callback is running. The completion would
            // follow in the same frame, so the sequence has to check again after the call returns.
            if (events.size() == 2) handle->Dispose();  // on the second and last call
        },
        Done());
    Frames(150);
    EXPECT_EQ(events, (Events{"call@30", "call@60"})) << "the completion after the last call must not run";
}

TEST_F(TimedCalls, AnInactiveHostGetsNothing) {
    host->GetGameObject().SetActive(false);
    EXPECT_EQ(ExtensionMethods::Delay(host, 0, Call()), nullptr);
    EXPECT_EQ(ExtensionMethods::Delay(host, 0.5f, Call()), nullptr);
    EXPECT_EQ(ExtensionMethods::RepeatAction(host, 0, 3, Call(), Done()), nullptr);
    EXPECT_EQ(ExtensionMethods::RepeatAction(host, 0.5f, 3, Call(), Done(), true), nullptr);
    // Activating the host afterwards shows that the starts were refused, not postponed.
    host->GetGameObject().SetActive(true);
    Frames(120);
    EXPECT_TRUE(events.empty());
}

TEST_F(TimedCalls, DeactivatingTheHostEndsTheSequenceEvenFromItsOwnCallback) {
    auto between = ExtensionMethods::RepeatAction(host, 0.5f, 3, Call(), Done());
    // At frame 40 one call has been made and the next wait is under way. Deactivation ends the
    // sequence for good: activating the host again does not resume it.
    Frames(40);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(between->IsRunning());
    host->GetGameObject().SetActive(true);
    Frames(120);
    EXPECT_EQ(events, Events{"call@30"});

    events.clear();
    // Starts at frame 40 + 120 = 160, so its single call comes at 190. That call switches the host
    // off, and the completion due in the same frame must not run.
    ExtensionMethods::RepeatAction(
        host, 0.5f, 1,
        [&] {
            Call()();
            host->GetGameObject().SetActive(false);
        },
        Done());
    Frames(60);
    EXPECT_EQ(events, Events{"call@190"}) << "no completion once the host is inactive";

    events.clear();
    host->GetGameObject().SetActive(true);
    // Starts at frame 190 + 30 = 220 and calls at once. Since that call deactivates the host, no
    // wait can begin and the returned handle is null.
    auto onStart = ExtensionMethods::RepeatAction(
        host, 0.5f, 3,
        [&] {
            Call()();
            host->GetGameObject().SetActive(false);
        },
        Done(), true);
    EXPECT_EQ(onStart, nullptr);
    host->GetGameObject().SetActive(true);
    Frames(120);
    EXPECT_EQ(events, Events{"call@220"});
}

TEST_F(TimedCalls, GameTimeWaitsStopWithTheTimeScaleRealTimeWaitsDoNot) {
    // Game time stands still at this scale while the frames still bring real time forward. 100
    // frames are about 1.67 s, enough for the real delay and both real repeats.
    Time::SetTimeScale(0);
    ExtensionMethods::Delay(host, 0.5f, [&] { events.push_back("game delay"); });
    ExtensionMethods::Delay(
        host, 0.5f, [&] { events.push_back("real delay"); }, true);
    ExtensionMethods::RepeatAction(
        host, 0.5f, 2, [&] { events.push_back("game repeat"); }, false);
    // The first flag is doOnStart, the second selects real time.
    ExtensionMethods::RepeatAction(
        host, 0.5f, 2, [&] { events.push_back("real repeat"); }, false, true);
    Frames(100);
    EXPECT_EQ(events, (Events{"real delay", "real repeat", "real repeat"}));
}

namespace {
// A lambda without captures cannot reach a local counter, so the counter has to live at namespace
// scope.
int capturelessCompletions = 0;
}  // namespace

TEST_F(TimedCalls, ACapturelessLambdaIsTakenAsTheCompletionNotAsDoOnStart) {
    capturelessCompletions = 0;
    // Such a lambda converts to a function pointer, and a pointer converts to bool, so the call
    // could also match a form with a doOnStart flag. That mistake would show as a call@0 entry and
    // a missing completion.
    ExtensionMethods::RepeatAction(host, 0.5f, 1, Call(), [] { ++capturelessCompletions; });
    auto forever = ExtensionMethods::RepeatAction(host, 0.5f, Call(), [] { ++capturelessCompletions; });
    Frames(30);
    EXPECT_EQ(capturelessCompletions, 1);
    EXPECT_EQ(events, (Events{"call@30", "call@30"})) << "neither form called on start";
    EXPECT_TRUE(forever->IsRunning());
}
