// The motor's own movement: walking and braking, falling with its speed cap, jumping with the
// player's jump buffer, growing and shrinking, and the locks that stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/data/RefData.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using namespace engine;

namespace {

// Each test builds its own scene, and those that loop over cases reset the runtime first, so that
// no character or obstacle of one case reaches the next.
class CharacterMotorMovementTest : public hopscape_test::MotorTest {};

TEST_F(CharacterMotorMovementTest, WalksAtMoveSpeedTurnsTowardTheMotionAndBrakesWithoutInput) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(10);
    ASSERT_TRUE(motor->IsGrounded());

    motor->input.moveHoriz = {1, 0};
    // Half a second covers both the speeding up and the quarter turn, so what follows measures a
    // steady run.
    Frames(30);
    Vector3 v = VelocityOverFrame(motor);
    EXPECT_NEAR(v.x, 7, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
    EXPECT_NEAR(Vector3::Angle(motor->GetTransform().Forward(), Vector3::Right()), 0, 0.5f)
        << "a quarter turn at 360 degrees/s is done in a quarter second";
    EXPECT_NEAR(motor->Anim()->GetFloat("MoveSpeed"), 7, 1e-4f);

    // 28 m/s² takes 7 m/s to rest in 0.25 s: 15 frames.
    motor->input.moveHoriz = {0, 0};
    Frames(7);
    // VelocityOverFrame runs a frame of its own, so the 7 frames before it make this the eighth: 7
    // - 28 * 8 / 60 is about 3.27 m/s.
    EXPECT_NEAR(VelocityOverFrame(motor).x, 7 - 28 * 8 * DT, 0.1f) << "still braking";
    Frames(8);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(motor->Anim()->GetFloat("MoveSpeed"), 0);
}

TEST_F(CharacterMotorMovementTest, FallSpeedSettlesAtHalfTheScaledGravity) {
    struct Case {
        float scale;
        float terminal;  // m/s downward
    };
    // The cap is half of 30 m/s² times the scale, read as m/s: 15 at scale 1, 30 at scale 2 and
    // 7.5 at scale 0.5.
    for (Case c : {Case{1, 15}, Case{2, 30}, Case{0.5f, 7.5f}}) {
        SCOPED_TRACE(c.scale);
        Runtime::I().Reset();
        // There is no floor, and at up to 30 m/s two seconds of fall cover 60 m at most, so
        // nothing interrupts it.
        auto* motor = Character({0, 500, 0});
        ASSERT_FLOAT_EQ(motor->TrySetScale(c.scale), c.scale);
        Frames(120);
        EXPECT_FALSE(motor->IsGrounded());
        EXPECT_NEAR(VelocityOverFrame(motor).y, -c.terminal, 1e-2f);
    }
}

TEST_F(CharacterMotorMovementTest, AirborneAndGroundedShowInTheAnimator) {
    Box("Ledge", {0, -0.5f, 0}, {4, 1, 4});
    Box("Below", {0, -20.5f, 0}, {60, 1, 60});
    auto* motor = Character({0, 0, 0});
    Frames(5);
    ASSERT_TRUE(motor->IsGrounded());
    EXPECT_TRUE(motor->Anim()->GetBool("Grounded"));

    // Walk off the ledge: airborne at once, the fall pose only after the fall timeout.
    motor->input.moveHoriz = {1, 0};
    // The count bounds the wait. The comma in the loop below joins the step and the increment into
    // one statement, so both are repeated.
    int frames = 0;
    while (motor->IsGrounded() && frames < 120) Frames(1), ++frames;
    // Released at the edge, so that the character drops instead of running on.
    motor->input.moveHoriz = {0, 0};
    ASSERT_FALSE(motor->IsGrounded());
    EXPECT_FALSE(motor->Anim()->GetBool("Grounded"));
    EXPECT_NE(motor->Anim()->CurrentStateName(0), "Fall");
    // The pose has to begin within these 14 frames, about 0.23 s.
    Frames(14);
    // During a blend the new state is still the next one and not the current one, so either
    // counts.
    EXPECT_TRUE(motor->Anim()->CurrentStateName(0) == "Fall" || motor->Anim()->NextStateName(0) == "Fall");

    ASSERT_GT(FramesUntilGrounded(motor), 0);
    EXPECT_TRUE(motor->Anim()->GetBool("Grounded"));
}

TEST_F(CharacterMotorMovementTest, AJumpLaunchesWithTheScaledSpeedAndEndsOnLanding) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Runtime::I().Reset();
        Floor();
        auto* motor = Character({0, 0, 0});
        motor->TrySetScale(scale);
        Frames(5);
        recorder.sounds.clear();
        ASSERT_TRUE(motor->RequestJump());
        EXPECT_TRUE(motor->IsJumping());
        // Still touching the ground in the first frame, so no gravity yet: the launch speed.
        EXPECT_NEAR(VelocityOverFrame(motor).y, std::sqrt(2 * 2 * 30.0f) * scale, 0.05f);
        float apex = 0;
        // Both conditions are needed: at launch the character still counts as grounded, and the
        // jump flag alone does not prove that it has landed.
        while (!motor->IsGrounded() || motor->IsJumping()) {
            Frames(1);
            apex = std::max(apex, Feet(motor).y);
            // Gives up on a jump that does not end, so a failure shows in the checks below instead
            // of hanging the run.
            if (Time::FrameCount() > 1000) break;
        }
        // Launch speed and gravity both grow with the scale, so the height does too: 120 * s² / (2
        // * 30 * s) = 2 * s, or 2 m at scale 1 and 4 m at scale 2. The bounds are 1.9 to 2.5 m and
        // 3.9 to 5 m.
        EXPECT_GT(apex, 2 * scale - 0.1f);
        EXPECT_LT(apex, 2 * scale * 1.25f);
        EXPECT_FALSE(motor->IsJumping());
    }
}

TEST_F(CharacterMotorMovementTest, TheRunCycleFollowsTheStrideAtLargerSizes) {
    Floor();
    auto* motor = Character({0, 0, 0});
    motor->TrySetScale(2);
    motor->input.moveHoriz = {0, 1};
    Frames(20);
    EXPECT_NEAR(VelocityOverFrame(motor).z, 7, 0.05f) << "ground speed does not scale";
    // The animator gets the ground speed divided by the scale, 7 / 2, because a larger body covers
    // the same ground with fewer strides.
    EXPECT_NEAR(motor->Anim()->GetFloat("MoveSpeed"), 3.5f, 1e-4f);
}

// The player's press in the air is kept for the landing for 0.2 s; runners get no buffer.
TEST_F(CharacterMotorMovementTest, AJumpPressedShortlyBeforeLandingHappensOnLanding) {
    // Where the drop lands, measured once without a press.
    Floor();
    auto* probe = Character({0, 3, 0});
    int landing = FramesUntilGrounded(probe);
    // The earliest press is 15 frames before landing, so the fall must be longer than that.
    ASSERT_GT(landing, 20);

    struct Case {
        int framesEarly;  // of 1/60 s
        bool player;
        bool jumps;
    };
    // The buffer of 0.2 s is 12 frames: a press 11 frames early still counts, one 15 frames early
    // has expired, and the runner's is dropped even at 6.
    for (Case c : {Case{0, true, true}, Case{6, true, true}, Case{11, true, true}, Case{15, true, false},
                   Case{6, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.framesEarly << " frames early, player " << c.player);
        Runtime::I().Reset();
        Floor();
        auto* motor = Character({0, 3, 0}, c.player);
        // Made anew for each case, so a message from an earlier jump cannot satisfy the check.
        LogCapture capture;
        // The case of 0 stops one frame short too, since a press on the ground would jump at once
        // and bypass the buffer.
        Frames(landing - c.framesEarly - (c.framesEarly == 0 ? 1 : 0));
        if (c.framesEarly == 0) {
            // Pressed in the frame before the ground is felt.
            ASSERT_FALSE(motor->IsGrounded());
        }
        // False even when the press is being kept: the result tells whether a jump started now,
        // not whether one will follow.
        EXPECT_FALSE(motor->RequestJump()) << "in the air nothing happens at once";
        EXPECT_FALSE(motor->IsJumping());
        Frames(c.framesEarly == 0 ? 1 : c.framesEarly);
        ASSERT_TRUE(motor->IsGrounded());
        EXPECT_EQ(motor->IsJumping(), c.jumps);
        EXPECT_EQ(capture->Contains(LogLevel::Info, "Coyote Jump!"), c.jumps);
        Frames(10);
        // After 10 frames a jump is about 1.4 m up, while a character that did not jump is still
        // on the floor.
        EXPECT_EQ(Feet(motor).y > 0.5f, c.jumps);
    }
}

TEST_F(CharacterMotorMovementTest, GrowthIsCappedByTheCeilingAndShrinkingIsNot) {
    Floor();
    Box("Ceiling", {0, 3.5f, 0}, {10, 1, 10});  // underside at 3 m
    auto* motor = Character({0, 0, 0});
    motor->SetScaleRange(0.5f, 3);  // probe from 1 m for 6 m
    Frames(2);

    // 95 % of the free height above the feet (which rest a skin's width above the floor),
    // over the unscaled height.
    float cap = (3 - Feet(motor).y) * 0.95f / 2;
    EXPECT_NEAR(motor->GetMaxScale(), cap, 1e-4f);
    // A request beyond the free height is not refused but cut down, and the return value is the
    // scale actually applied.
    EXPECT_NEAR(motor->TrySetScale(3), cap, 1e-4f);
    auto* cc = motor->Controller();
    // The capsule, its centre, the model and the ground probe must all follow the same factor. If
    // one lagged behind, the body would float, sink or misjudge the ground.
    EXPECT_NEAR(cc->height, 2 * cap, 1e-4f);
    EXPECT_NEAR(cc->radius, 0.5f * cap, 1e-4f);
    EXPECT_NEAR(cc->center.y, cap, 1e-4f) << "feet stay at the root";
    EXPECT_NEAR(motor->GetTransform().GetChild(0)->LocalScale().y, cap, 1e-4f);
    EXPECT_NEAR(motor->GroundedRadius(), 0.375f * cap, 1e-4f);

    // Below the lower bound of 0.5 given above and still accepted: the range sets where the
    // ceiling is probed and does not clamp requests.
    EXPECT_FLOAT_EQ(motor->TrySetScale(0.3f), 0.3f);
    motor->ResetScale();
    EXPECT_FLOAT_EQ(motor->Scale(), 1);
    EXPECT_FLOAT_EQ(cc->height, 2);

    // Out from under the ceiling nothing within the probe: the cap is 10.
    motor->GetTransform().SetPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(motor->GetMaxScale(), 10);
    EXPECT_FLOAT_EQ(motor->TrySetScale(25), 10);

    // NAN stands for input that passes no ordered comparison, so a plain check for values at or
    // below zero would let it through.
    EXPECT_THROW(motor->TrySetScale(0), ArgumentOutOfRangeException);
    EXPECT_THROW(motor->TrySetScale(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(motor->TrySetScale(NAN), ArgumentOutOfRangeException);
    EXPECT_FLOAT_EQ(motor->Scale(), 10) << "a refused scale changes nothing";
}

TEST_F(CharacterMotorMovementTest, AnUpdateLockStopsMovementAndJumps) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->AddLock(CharacterMotor::LOCK_PLAY_VICTORY);
    // The repeated key adds nothing, so the single removal below frees the character. Input locks
    // differ: they count each addition.
    motor->AddLock(CharacterMotor::LOCK_PLAY_VICTORY);  // once per key
    motor->input.moveHoriz = {1, 0};
    EXPECT_FALSE(motor->RequestJump());
    Frames(20);
    EXPECT_NEAR(Feet(motor).x, 0, 1e-4f);
    EXPECT_FALSE(motor->IsJumping());

    motor->RemoveLock(CharacterMotor::LOCK_PLAY_VICTORY);
    EXPECT_FALSE(motor->LockUpdate());
    Frames(20);
    EXPECT_GT(Feet(motor).x, 1);
}

TEST_F(CharacterMotorMovementTest, AnInputLockKeepsTheStoredInputAndRefusesJumpsAndScaling) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->input.moveHoriz = {1, 0};
    Frames(5);
    motor->AddInputLock(CharacterMotor::LOCK_TELEPORT);
    motor->AddInputLock(CharacterMotor::LOCK_TELEPORT);
    // While the lock is on, neither a new stick value nor StopMove reaches the stored input, so
    // the character goes on running.
    motor->input.moveHoriz = {0, 0};
    motor->StopMove();
    EXPECT_FALSE(motor->RequestJump());
    // A refused scaling returns the current scale, so a caller cannot take the requested one for
    // granted.
    EXPECT_FLOAT_EQ(motor->TrySetScale(2), 1);
    EXPECT_TRUE(motor->HasMoveInput()) << "the input from before the lock stays";
    Frames(10);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 7, 0.05f);

    motor->RemoveInputLock(CharacterMotor::LOCK_TELEPORT);
    EXPECT_TRUE(motor->LockInput()) << "a key added twice needs two removals";
    motor->RemoveInputLock(CharacterMotor::LOCK_TELEPORT);
    EXPECT_FALSE(motor->LockInput());
    // With the last lock gone the centred stick is read again, and 20 frames exceed the 15 that
    // braking takes.
    Frames(20);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 0, 1e-3f);
}

TEST_F(CharacterMotorMovementTest, VictoryLocksForGood) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->PlayVictory();
    EXPECT_TRUE(motor->LockUpdate());
    Frames(10);
    // After 10 frames the blend may still be under way, so the state may be current or next.
    EXPECT_EQ(motor->Anim()->CurrentStateName(0) == "Victory" || motor->Anim()->NextStateName(0) == "Victory",
              true);
}

TEST_F(CharacterMotorMovementTest, LandingAndJumpingSoundThroughTheController) {
    // The motor is not handed this object, so it has to reach the sound names through what Init
    // sets up. The pointer keeps the data alive for the whole test.
    auto ref = std::make_shared<RefData>();
    ref->audio.landing = "Land";
    ref->audio.jump = "Jump";
    ref->Init();
    Floor();
    auto* motor = Character({0, 1, 0});
    ASSERT_GT(FramesUntilGrounded(motor), 0);
    ASSERT_TRUE(motor->RequestJump());
    // The whole list is compared, so an extra sound, such as a second landing, fails as well as a
    // wrong order.
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"Land", "Jump"}));
}

TEST_F(CharacterMotorMovementTest, SurfaceHitMeansTheMoveCameDown) {
    struct Case {
        Vector3 direction;
        bool down;
    };
    // The downward part has to dominate: a normalized slope of 45 degrees has y -0.71 and counts,
    // while the shallow one has y -0.29 and does not.
    for (Case c :
         {Case{{0, -1, 0}, true}, Case{Vector3(1, -1, 0).Normalized(), true},
          Case{Vector3(1, -0.3f, 0).Normalized(), false}, Case{{1, 0, 0}, false}, Case{{0, 1, 0}, false}}) {
        ControllerHit hit;
        hit.moveDirection = c.direction;
        EXPECT_EQ(CharacterMotor::SurfaceHit(hit), c.down) << c.direction.y;
    }
}

TEST_F(CharacterMotorMovementTest, InitNeedsAModelAndACapsule) {
    auto* go = GameObject::Create("Bare");
    auto* motor = go->AddComponent<CharacterMotor>();
    auto* model = GameObject::Create("Model", &go->GetTransform());
    // The object has no CharacterController yet, so a valid model is not enough.
    EXPECT_THROW(motor->Init(model, nullptr), ArgumentException);
    go->AddComponent<CharacterController>();
    EXPECT_THROW(motor->Init(nullptr, nullptr), ArgumentNullException);
    // The same motor is used after two failed calls, so a refused Init must leave it fit for
    // another try.
    EXPECT_NO_THROW(motor->Init(model, nullptr));
    EXPECT_FALSE(motor->IsPlayer());
}

}  // namespace
