// The simulation's clock: fixed steps at 60 Hz whatever the frame rate, the waits that count in
// steps, and the poses drawn between two steps.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/seq/Sequence.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

constexpr float RATES[] = {10, 15, 30, 60, 120, 144};

// Moves its object 1 m along x per step and notes what the frame's LateUpdate sees.
class Stepper : public Component {
public:
    void FixedUpdate() override {
        ++steps;
        stepTimes.push_back(Time::GetTime());
        stepDeltas.push_back(Time::DeltaTime());
        Vector3 p = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({p.x + 1, p.y, p.z});
    }
    void LateUpdate() override { drawnX.push_back(GetTransform().Position().x); }
    int steps = 0;
    std::vector<float> stepTimes, stepDeltas, drawnX;
};

// Starts a wait inside a step and notes the step it ends in.
class StepWaiter : public Component {
public:
    void FixedUpdate() override {
        if (started) return;
        started = true;
        StartSequence(Wait());
    }
    Sequence Wait() {
        co_await WaitSeconds(0.5f);
        halfSecondStep = Time::FixedStepCount();
        co_await NextFrame();
        nextStep = Time::FixedStepCount();
    }
    bool started = false;
    int halfSecondStep = -1, nextStep = -1;
};

class FixedStep : public RuntimeTest {};

TEST_F(FixedStep, SixtyStepsASecondAtEveryFrameRate) {
    for (float fps : RATES) {
        SCOPED_TRACE(fps);
        Runtime::I().Reset();
        auto* stepper = GameObject::Create("S")->AddComponent<Stepper>();
        Frames(static_cast<int>(fps), 1.0f / fps);
        EXPECT_EQ(stepper->steps, 60);
        ASSERT_FALSE(stepper->stepTimes.empty());
        // Inside a step the clock reads the step's own time and length.
        EXPECT_NEAR(stepper->stepTimes.back(), 1.0f, 1e-5f);
        for (float dt : stepper->stepDeltas) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / fps) << "outside a step a frame's time is its own";
    }
}

TEST_F(FixedStep, ALongFrameRunsAtMostTwelveStepsAndDropsTheRest) {
    auto* stepper = GameObject::Create("S")->AddComponent<Stepper>();
    Frames(1, 1.0f);
    EXPECT_EQ(stepper->steps, 12);
    Frames(1, 1.0f / 60);
    EXPECT_EQ(stepper->steps, 13) << "the lag is gone, not owed";
}

TEST_F(FixedStep, TheTimeScaleSetsHowOftenStepsComeNotHowLongTheyAre) {
    Time::SetTimeScale(0.5f);
    auto* stepper = GameObject::Create("S")->AddComponent<Stepper>();
    Frames(60);
    EXPECT_EQ(stepper->steps, 30);
    for (float dt : stepper->stepDeltas) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(stepper->steps, 30) << "paused: no steps";
}

TEST_F(FixedStep, WaitsBegunInAStepCountSteps) {
    for (float fps : RATES) {
        SCOPED_TRACE(fps);
        Runtime::I().Reset();
        auto* waiter = GameObject::Create("W")->AddComponent<StepWaiter>();
        Frames(static_cast<int>(fps), 1.0f / fps);
        EXPECT_EQ(waiter->halfSecondStep, 31) << "started in step 1, 0.5 s later is step 31";
        EXPECT_EQ(waiter->nextStep, 32) << "a frame's wait in a step is the next step";
    }
}

TEST_F(FixedStep, NextFixedStepMovesAFrameSequenceIntoTheSteps) {
    struct Host : Component {};
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    std::vector<int> seen;
    auto body = [](std::vector<int>& out) -> Sequence {
        co_await NextFixedStep();
        out.push_back(Time::FixedStepCount());
        co_await NextFrame();
        out.push_back(Time::FixedStepCount());
    };
    host->StartSequence(body(seen));
    Frames(1, 0.1f);  // six steps in one frame
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(FixedStep, FramesBetweenStepsDrawThePoseOnItsWay) {
    GameObject* object = GameObject::Create("S");
    auto* stepper = object->AddComponent<Stepper>();
    object->AddComponent<InterpolatedTransform>();
    // 120 fps: a step every other frame. The simulation leads the frame by half a step on the
    // frames without one, and draws halfway between its last two steps there.
    Frames(6, 1.0f / 120);
    ASSERT_EQ(stepper->steps, 3);
    EXPECT_EQ(stepper->drawnX, (std::vector<float>{0.5f, 1, 1.5f, 2, 2.5f, 3}));
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 3) << "the simulated pose is back after drawing";
}

TEST_F(FixedStep, AJumpAndAMoveOutsideTheStepsAreDrawnAtOnce) {
    GameObject* object = GameObject::Create("S");
    auto* stepper = object->AddComponent<Stepper>();
    auto* drawn = object->AddComponent<InterpolatedTransform>();
    Frames(2, 1.0f / 120);
    // Moved by a frame's code: shown where it is.
    object->GetTransform().SetPosition({10, 0, 0});
    Frames(1, 1.0f / 120);
    EXPECT_FLOAT_EQ(stepper->drawnX.back(), 11 - 0.5f) << "drawn from where it was put";
    // Teleported inside a step: no slide across the jump.
    struct Jumper : Component {
        InterpolatedTransform* drawn = nullptr;
        void FixedUpdate() override {
            if (jumpNow) {
                GetTransform().SetPosition({100, 0, 0});
                drawn->Teleported();
            }
            jumpNow = false;
        }
        bool jumpNow = false;
    };
    auto* jumper = object->AddComponent<Jumper>();
    jumper->drawn = drawn;
    Frames(1, 1.0f / 120);
    jumper->jumpNow = true;
    Frames(2, 1.0f / 120);
    float afterJump = object->GetTransform().Position().x;
    EXPECT_FLOAT_EQ(stepper->drawnX[stepper->drawnX.size() - 2], afterJump)
        << "the frame after the jump shows it where it landed";
}

TEST_F(FixedStep, APoseSetInLateUpdateStands) {
    GameObject* object = GameObject::Create("S");
    object->AddComponent<Stepper>();
    object->AddComponent<InterpolatedTransform>();
    struct Placer : Component {
        void LateUpdate() override {
            if (place) GetTransform().SetPosition({-5, 0, 0});
            place = false;
        }
        bool place = false;
    };
    auto* placer = object->AddComponent<Placer>();
    Frames(3, 1.0f / 120);
    placer->place = true;
    Frames(1, 1.0f / 120);
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, -5);
}

}  // namespace
