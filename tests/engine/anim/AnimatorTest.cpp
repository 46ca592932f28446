// The animator component: parameters, transitions, playback, the frame, and root motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RootMotion.h"
#include "engine/core/Time.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

// Drives Animator components through small controllers written as JSON and checks the state, the
// blend, the clip time and the root motion that result. Controller parses the text, Make puts an
// Animator using it on a new object, and MotionSink adds up the motion it is handed. Most tests
// call Update with a chosen number of seconds, where Update(0) settles transitions without moving
// time; others use Frames to let the running game do it. LOCOMOTION serves the tests that need no
// special clip, so a change to its lengths or exit times shifts the numbers they expect.
std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
    std::string error;
    auto c = AnimatorController::Parse(json, "Test.json", &error);
    // An ASSERT would not compile here, since the fatal checks return without a value. After a
    // failed parse the function therefore goes on and returns null.
    EXPECT_TRUE(c) << error;
    return c;
}

// Idle <-> Run on Speed; Jump on a trigger from anywhere, back to Idle at 75%; Hurt on a hit.
const char* LOCOMOTION = R"({
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Hit", "type": "trigger"},
    {"name": "Go", "type": "bool"}
  ],
  "layers": [{
    "name": "Base",
    "states": [
      {"name": "Idle", "length": 1, "loop": true,
       "transitions": [{"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
      {"name": "Run", "length": 0.5, "loop": true,
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}], "duration": 0.25}]},
      {"name": "Jump", "length": 1,
       "transitions": [{"to": "Idle", "exitTime": 0.75}]},
      {"name": "Wave", "length": 1, "loop": true,
       "transitions": [{"to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]},
                       {"to": "Jump", "exitTime": 1.5, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 9}]}]},
      {"name": "Hurt", "length": 1}
    ],
    "anyState": [
      {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
      {"to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "If"}]}
    ]
  }]
})";

class Animators : public RuntimeTest {
protected:
    // The object's name matters to the tests that read the log, because warnings end in "on
    // Model". LOCOMOTION names no default state, so an animator made from it starts in Idle, the
    // first in the list.
    Animator* Make(const std::string& json = LOCOMOTION, const char* name = "Model") {
        GameObject* o = GameObject::Create(name);
        auto* a = o->AddComponent<Animator>();
        a->SetController(Controller(json));
        return a;
    }
};

// Stands in for a component that moves the character itself. Steps are summed and turns are
// multiplied on the right, in the order they arrive, and calls shows whether one Update gave one
// step.
struct MotionSink : Component, IRootMotionTarget {
    Vector3 moved;
    Quaternion turned;
    int calls = 0;
    void ApplyRootMotion(const Vector3& dp, const Quaternion& dq) override {
        moved += dp;
        turned = turned * dq;
        ++calls;
    }
};

}  // namespace

// Builds a two-state controller for each row, with a single condition on P between A and B. The
// pairs of values sit on the edge of the comparison: Greater 0.5 fails at exactly 0.5 and passes
// at 0.6, and Less 0.5 also fails at 0.5, so both are strict.
TEST_F(Animators, EveryConditionModeDecidesTheTransition) {
    struct Case {
        const char* type;
        const char* mode;
        const char* threshold;  // JSON text, or "" for none
        // fails is applied first and must leave the animator in A; passes then acts on the same
        // animator. The order cannot be swapped, because B has no transition back.
        std::function<void(Animator&)> passes, fails;
    };
    const Case cases[] = {
        {"float", "Greater", "0.5", [](Animator& a) { a.SetFloat("P", 0.6f); },
         [](Animator& a) { a.SetFloat("P", 0.5f); }},
        {"float", "Less", "0.5", [](Animator& a) { a.SetFloat("P", 0.4f); },
         [](Animator& a) { a.SetFloat("P", 0.5f); }},
        {"int", "Greater", "3", [](Animator& a) { a.SetInteger("P", 4); },
         [](Animator& a) { a.SetInteger("P", 3); }},
        {"int", "Equals", "3", [](Animator& a) { a.SetInteger("P", 3); },
         [](Animator& a) { a.SetInteger("P", 2); }},
        {"int", "NotEqual", "3", [](Animator& a) { a.SetInteger("P", 2); },
         [](Animator& a) { a.SetInteger("P", 3); }},
        {"bool", "If", "", [](Animator& a) { a.SetBool("P", true); },
         [](Animator& a) { a.SetBool("P", false); }},
        {"bool", "IfNot", "", [](Animator& a) { a.SetBool("P", false); },
         [](Animator& a) { a.SetBool("P", true); }},
        {"trigger", "If", "", [](Animator& a) { a.SetTrigger("P"); },
         [](Animator& a) { a.ResetTrigger("P"); }},
    };
    for (const Case& c : cases) {
        // Tests the first character, so "" leaves the key out altogether, while "0.5" becomes ,
        // "threshold": 0.5 after the mode.
        const std::string threshold = *c.threshold ? std::string(R"(, "threshold": )") + c.threshold : "";
        const std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                                 R"("}], "layers": [{"name": "L", "states": [{"name": "A", "transitions": [
            {"to": "B", "conditions": [{"parameter": "P", "mode": ")" +
                                 c.mode + "\"" + threshold + R"(}]}]}, {"name": "B"}]}]})";
        Animator* a = Make(json);
        c.fails(*a);
        a->Update(0);
        EXPECT_EQ(a->CurrentStateName(0), "A") << c.type << " " << c.mode;
        c.passes(*a);
        // No time passes, yet B is already current: a transition without a duration is decided and
        // completed within one update.
        a->Update(0);
        EXPECT_EQ(a->CurrentStateName(0), "B") << c.type << " " << c.mode;
    }
}

TEST_F(Animators, ParametersByNameOrIdAndTheirMistakes) {
    Animator* a = Make();
    const int speed = Animator::StringToHash("Speed");
    // Written by hash and read back by name on the next line, which shows that both reach the same
    // value.
    a->SetFloat(speed, 2.5f);
    EXPECT_EQ(a->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(a->HasParameter(speed));
    a->SetTrigger("Jump");
    EXPECT_TRUE(a->GetBool("Jump")) << "a trigger reads as set until it is spent";

    LogCapture log;
    // Three rounds of the same two mistakes must leave one warning for each, or a typo in
    // per-frame code would flood the log.
    for (int i = 0; i < 3; ++i) {
        a->SetFloat("Sped", 1);  // a typo, every frame
        a->SetBool("Speed", true);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning, "Animator: parameter not found: Sped on Model"), 1)
        << "logged once";
    EXPECT_EQ(log->Count(LogLevel::Warning, "Animator: parameter Speed has another type on Model"), 1);
    EXPECT_EQ(a->GetFloat("Speed"), 2.5f) << "the wrong-typed write changed nothing";
    // Reading an unknown parameter gives zero and does not throw.
    EXPECT_EQ(a->GetFloat("Sped"), 0);
}

TEST_F(Animators, ATriggerIsSpentByTheTransitionItFires) {
    Animator* a = Make();
    // The any-state transition to Jump takes the trigger in the Update(0) below. The next 0.25 s
    // of a one-second clip must then give a normalized time of 0.25.
    a->SetTrigger("Jump");
    a->Update(0);
    EXPECT_EQ(a->CurrentStateName(0), "Jump");
    EXPECT_FALSE(a->GetBool("Jump"));
    a->Update(0.25f);
    EXPECT_EQ(a->CurrentStateName(0), "Jump") << "not restarted: the trigger is gone";
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(Animators, AnyStateComesFirstAndDoesNotRestartItsOwnState) {
    Animator* a = Make();
    // Speed 1 meets Idle's condition for Run (above 0.5) and Hit meets the one for Hurt, so both
    // transitions are open in the same update and the order of checking decides.
    a->SetFloat("Speed", 1);
    a->SetTrigger("Hit");
    a->Update(0);
    EXPECT_EQ(a->CurrentStateName(0), "Hurt") << "before Idle's own transition to Run";
    a->Update(0.5f);
    // The animator is already in Hurt, and the any-state entry does not set canTransitionToSelf.
    // The clip therefore stays at 0.5 and does not go back to 0.
    a->SetTrigger("Hit");
    a->Update(0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a->GetBool("Hit")) << "no transition took it, so it waits";
}

TEST_F(Animators, ExitTimesComeOnceOrEveryCycle) {
    Animator* a = Make();
    a->Play("Jump");
    // Seven steps of 0.1 s bring the one-second clip to about 0.7, short of the exit at 0.75. The
    // eighth brings it to 0.8.
    for (int i = 0; i < 7; ++i) a->Update(0.1f);
    EXPECT_EQ(a->CurrentStateName(0), "Jump");
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentStateName(0), "Idle") << "the step that passes 75%";

    // Wave leaves for Idle at 50% of a cycle when Go holds: if Go comes late, the next 50%.
    a->Play("Wave");
    a->Update(0.25f);
    a->Update(0.25f);  // passes 0.5 with Go off
    a->SetBool("Go", true);
    // The step that reached 0.5 found Go off, and that chance is used up. Setting Go afterwards
    // does not let the animator leave at 0.75, 1.0 or 1.25.
    for (int i = 0; i < 3; ++i) a->Update(0.25f);  // 1.25
    EXPECT_EQ(a->CurrentStateName(0), "Wave");
    // Reaches 1.5, which is 50% of the second cycle. Steps of 0.25 add up exactly in binary, so
    // this also shows that landing on the exit time counts as passing it.
    a->Update(0.25f);
    EXPECT_EQ(a->CurrentStateName(0), "Idle");

    // An exit time of 1.5 passes once: later cycles do not bring it back.
    a->SetBool("Go", false);
    a->Play("Wave");
    // Eight steps reach 2.0. Go is off, which shuts the exit to Idle, and Speed is not above 9
    // when 1.5 goes by.
    for (int i = 0; i < 8; ++i) a->Update(0.25f);  // past 1.5 with Speed low
    a->SetFloat("Speed", 10);
    // Runs on to 4.0 with Speed now high enough. The clip passes the middle of two more cycles,
    // but an exit time above 1 is measured from the start of the state and not within each cycle.
    for (int i = 0; i < 8; ++i) a->Update(0.25f);
    EXPECT_EQ(a->CurrentStateName(0), "Wave");
}

TEST_F(Animators, ATransitionBlendsThenHandsOver) {
    Animator* a = Make();
    a->Play("Run");
    a->SetFloat("Speed", 0);
    a->Update(0);  // starts the 0.25 s blend to Idle
    ASSERT_TRUE(a->IsInTransition(0));
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentStateName(0), "Run") << "the source stays current while blending";
    EXPECT_EQ(a->NextStateName(0), "Idle");
    // 0.1 s of a 0.25 s blend is 0.4. The duration is in seconds: taken as a share of Run's
    // half-second clip it would last 0.125 s and the progress would be 0.8.
    EXPECT_NEAR(a->TransitionProgress(0), 0.4f, 1e-5f);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
    // Speed 1 would send Idle back to Run, but at 0.2 s of 0.25 the blend still has to finish.
    a->SetFloat("Speed", 1);
    a->Update(0.1f);
    EXPECT_TRUE(a->IsInTransition(0)) << "a blend under way is not interrupted";
    // At 0.3 s the blend is over and Idle becomes current. Its clock started with the blend, so a
    // one-second clip stands at 0.3 and not at the 0.05 left after the handover.
    a->Update(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->CurrentStateName(0), "Idle");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f)
        << "Idle played during the blend";
    // The update that ended the blend took no further transition. Idle's own condition is looked
    // at in the next one, which needs no time to pass.
    a->Update(0);
    EXPECT_EQ(a->CurrentStateName(0), "Run");
}

TEST_F(Animators, PlayJumpsNowAndRebindStartsOver) {
    Animator* a = Make();
    LogCapture log;
    a->Play("Wave");
    a->Update(0.5f);
    // Without a time argument, playing the current state again changes nothing, so code may call
    // it repeatedly without restarting the clip.
    a->Play("Wave");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "already playing: goes on";
    a->Play("Wave", 0, 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0) << "asked for the start";
    // With layer -1 the state is found by the hash of its full path, and the last argument is the
    // normalized time to start from.
    a->Play(Animator::StringToHash("Base.Hurt"), -1, 0.25f);
    EXPECT_EQ(a->CurrentStateName(0), "Hurt");
    // An unknown state leaves the current one playing and only logs a warning.
    a->Play("Fly");
    EXPECT_EQ(a->CurrentStateName(0), "Hurt");
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Animator: state not found: Fly on Model"));

    a->SetFloat("Speed", 3);
    a->SetTrigger("Hit");
    // Puts the state, the parameters and the pending triggers back to their starting values, and
    // keeps the controller.
    a->Rebind();
    EXPECT_EQ(a->CurrentStateName(0), "Idle");
    EXPECT_EQ(a->GetFloat("Speed"), 0);
    EXPECT_FALSE(a->GetBool("Hit"));
}

TEST_F(Animators, StateInfoForTheRendererAndForWaits) {
    Animator* a = Make();
    a->Play("Jump");
    a->Update(0.5f);
    // Held by value, so it describes the moment it was taken. Half a second into Jump, whose
    // length is one second, gives 0.5.
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Jump"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base.Jump"));
    EXPECT_TRUE(info.IsName("Jump"));
    EXPECT_TRUE(info.IsName("Base.Jump"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_EQ(info.length, 1);
    EXPECT_FALSE(info.loop);

    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(3).shortNameHash, 0) << "no such layer: no state";
    EXPECT_EQ(a->CurrentStateName(3), "");
    // A negative layer throws, while one past the end quietly gives an empty state. Callers that
    // compute a layer index have to expect both.
    EXPECT_THROW(a->GetCurrentAnimatorStateInfo(-1), ArgumentOutOfRangeException);

    // No controller is ever set here, so the three calls that follow have nothing to act on and
    // must still return normally.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetFloat("Speed", 1);
    bare->Play("Idle");
    bare->Update(1);
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).shortNameHash, 0) << "without a controller it is inert";
}

TEST_F(Animators, TheFrameAdvancesThemInGameOrRealTime) {
    Animator* game = Make();
    Animator* menu = Make(LOCOMOTION, "Menu");
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    Animator* held = Make(LOCOMOTION, "Held");
    held->speed = 0;  // the transition screen standing still in its covering pose
    Animator* off = Make(LOCOMOTION, "Off");
    off->SetEnabled(false);
    // Thirty frames take the one-second clip to 0.5, so a frame counts as 1/60 s here. The held
    // and disabled animators stay at 0, one through its speed and the other because it is not
    // updated.
    Frames(30);
    EXPECT_NEAR(game->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(held->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(off->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // Stops game time. The first animator stays at 0.5 while the menu's, on unscaled time, goes on
    // to 1.0. Normalized time is not wrapped when a looping clip starts again.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(game->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(menu->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
    Destroy(&menu->GetGameObject());
    Frames(2);  // a destroyed animator leaves the frame quietly
}

TEST_F(Animators, SpeedParametersScaleAndReverseAState) {
    const char* ladder = R"({
      "parameters": [{"name": "ClimbSpeed", "type": "float"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Climb", "length": 1, "loop": true, "speed": 2, "speedParameter": "ClimbSpeed",
         "motion": {"per": "cycle", "position": [0, 0.5, 0]}}]}]})";
    Animator* a = Make(ladder);
    a->applyRootMotion = true;
    a->GetTransform().SetPosition({0, 3, 0});
    // ClimbSpeed is still 0 and multiplies the state's speed of 2, so the clip does not advance
    // and gives no motion.
    a->Update(0.25f);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(0, 3, 0)) << "no climb input: the clip holds";
    a->SetFloat("ClimbSpeed", 1);
    a->Update(0.25f);
    // Reports the parameter's value alone. The state's own speed of 2 is not part of it.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 1);
    // 0.25 s at speed 2 is half a cycle, and a cycle climbs 0.5, so the height goes from 3 to
    // 3.25.
    EXPECT_NEAR(a->GetTransform().Position().y, 3.25f, 1e-5f) << "half a cycle at speed 2";
    a->SetFloat("ClimbSpeed", -1);
    // 0.75 s at speed -2 is one and a half cycles backwards, or -0.75, which takes the height from
    // 3.25 to 2.5. Motion has to be counted across the start of the cycle and not cut off there.
    a->Update(0.75f);
    EXPECT_NEAR(a->GetTransform().Position().y, 2.5f, 1e-5f) << "down the ladder, past the cycle's start";
}

TEST_F(Animators, RootMotionGoesToTheTargetOrTheTransformOrNowhere) {
    const char* clip = R"({"layers": [{"name": "Base", "states": [
        {"name": "Walk", "length": 1, "loop": true,
         "motion": {"per": "second", "position": [0, 0, 2], "rotation": [0, 90, 0]}}]}]})";
    // Off: nothing moves, but the step's motion is still reported.
    Animator* off = Make(clip, "Off");
    off->Update(0.5f);
    EXPECT_EQ(off->GetTransform().Position(), Vector3::Zero());
    // Half a second at 2 per second gives 1, even though applyRootMotion is off and the transform
    // has stayed put.
    EXPECT_NEAR(off->DeltaPosition().z, 1, 1e-5f);

    // On, no target: the transform moves along its own facing, scaled with the model.
    Animator* free = Make(clip, "Free");
    free->GetTransform().SetEulerAngles({0, 90, 0});
    free->GetTransform().SetLocalScale({2, 2, 2});
    free->applyRootMotion = true;
    // The clip moves 1 along its own forward axis in this step, and the scale makes it 2. The move
    // follows the facing from before the step, so the 45 degrees turned in the same step do not
    // bend it. They are added to the starting 90, giving 135.
    free->Update(0.5f);
    const Vector3 p = free->GetTransform().Position();
    EXPECT_NEAR(p.x, 2, 1e-4f) << "forward is +x after a quarter turn, doubled by the scale";
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_NEAR(free->GetTransform().LocalEulerAngles().y, 135, 1e-3f);

    // On, with a target: it gets the motion and the transform is left to it.
    Animator* bound = Make(clip, "Bound");
    // Added after the controller was set, and still found when the motion is applied.
    auto* sink = bound->GetGameObject().AddComponent<MotionSink>();
    bound->applyRootMotion = true;
    bound->Update(0.25f);
    bound->Update(0.25f);
    EXPECT_EQ(sink->calls, 2);
    // Two steps of 0.5 add up to 1 straight ahead. The target gets motion in the model's own
    // frame, so the turn made by the first step does not show in the second.
    EXPECT_NEAR(sink->moved.z, 1, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(sink->turned, Quaternion::Euler(0, 45, 0)), 0, 1e-3f);
    EXPECT_EQ(bound->GetTransform().Position(), Vector3::Zero());
}

TEST_F(Animators, KeyedMotionStopsAtTheEndOfAClipThatDoesNotLoop) {
    const char* clip = R"({"layers": [{"name": "Base", "states": [
        {"name": "ExitTop", "length": 0.75,
         "motion": {"keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 0.5, "position": [0, 1, 0]},
                             {"time": 1, "position": [0, 1, 0.5]}]}}]}]})";
    Animator* a = Make(clip);
    auto* sink = a->GetGameObject().AddComponent<MotionSink>();
    a->applyRootMotion = true;
    // Key times are shares of the clip, not seconds: 0.1875 s of 0.75 s is 0.25, halfway from the
    // key at 0 to the one at 0.5, and so half of the climb of 1.
    a->Update(0.1875f);  // a quarter of the clip: half of the first key span
    EXPECT_NEAR(sink->moved.y, 0.5f, 1e-5f);
    // Adds 2.5 s, well over three clip lengths in total. The sum must stop at the last key, 1 up
    // and 0.5 forward.
    for (int i = 0; i < 10; ++i) a->Update(0.25f);
    EXPECT_NEAR(sink->moved.y, 1, 1e-5f);
    EXPECT_NEAR(sink->moved.z, 0.5f, 1e-5f);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1) << "time runs on; the motion does not";
}

TEST_F(Animators, AControllerFromContentAndTheCharactersRun) {
    GameObject* o = GameObject::Create("Hero");
    // Adding the component to an inactive object puts off its waking until SetActive(true), by
    // which time controllerPath is set and the controller can be loaded at once.
    o->SetActive(false);  // as a scene loads: fields first, then the object wakes
    auto* a = o->AddComponent<Animator>();
    a->controllerPath = "animators/Character.json";
    o->SetActive(true);
    ASSERT_TRUE(a->RuntimeAnimatorController());
    EXPECT_EQ(a->CurrentStateName(0), "Idle");

    a->SetFloat("MoveSpeed", 7);
    Frames(20);
    EXPECT_EQ(a->CurrentStateName(0), "Run");
    a->SetTrigger("DoJump");
    a->SetBool("Grounded", false);
    Frames(50);
    EXPECT_EQ(a->CurrentStateName(0), "Fall");
    a->SetBool("Grounded", true);
    Frames(30);
    EXPECT_EQ(a->CurrentStateName(0), "Run") << "landed running";
    a->SetTrigger("DoDead");
    Frames(60);
    EXPECT_EQ(a->CurrentStateName(0), "Dead");
    a->SetTrigger("DoRecover");
    // MoveSpeed was set to 7 near the start and never lowered, so recovery leads back to Run and
    // not to Idle.
    Frames(70);
    EXPECT_EQ(a->CurrentStateName(0), "Run");
}

TEST_F(Animators, AControllerPathThatDoesNotLoadLeavesTheAnimatorInert) {
    LogCapture log;
    GameObject* o = GameObject::Create("Hero");
    auto* a = o->AddComponent<Animator>();  // woken before the path was set
    a->controllerPath = "animators/Nowhere.json";
    // Two frames, so that a load tried again in the second would show up as a second error.
    Frames(2);
    EXPECT_FALSE(a->RuntimeAnimatorController());
    int errors = 0;
    // Matches the start of the text only, because what follows the bracket is the reason for the
    // failure, which the test leaves open.
    for (const LogEntry& e : log->entries) {
        if (e.level == LogLevel::Error &&
            e.text.starts_with("Animator: cannot load controller animators/Nowhere.json ("))
            ++errors;
    }
    EXPECT_EQ(errors, 1) << "once, with the reason";
    a->SetTrigger("DoJump");  // harmless
}
