// Ladders: getting on, climbing, the top exit, stepping off at the foot and jumping off.
#include <gtest/gtest.h>

#include "tests/game/parkour/motor/MotorFixture.h"

using namespace engine;

namespace {

class CharacterMotorLadderTest : public hopscape_test::MotorTest {
protected:
    // A ladder block 2 m deep standing on the floor at x 2..4, `height` tall; the character
    // walks into its face from the origin.
    CharacterMotor* AtLadder(float height, float yaw = 0) {
        Floor();
        // Centred at half its height, the block stands on the floor, and its near face is at x 2
        // when it is not turned.
        auto* ladder = Box("Ladder", {3, height / 2, 0}, {2, height, 2}, "Ladder");
        ladder->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
        // The turn is made after the box exists, so physics has to take over the new pose before
        // the character walks into it.
        Physics::SyncTransforms();
        auto* motor = Character({0, 0, 0});
        motor->input.moveHoriz = {1, 0};
        // The capsule meets the face after about 1.5 m. The 30 frames allow up to 3.5 m at 7 m/s,
        // so the character arrives and pushes on.
        Frames(30);
        motor->input.moveHoriz = {0, 0};
        return motor;
    }
};

TEST_F(CharacterMotorLadderTest, OnlyAFaceOfALadderTallEnoughIsClimbed) {
    struct Case {
        float height;
        float yaw;
        bool climbs;
    };
    // The block is 2 x 2 m, so a quarter turn shows an identical face, while 45 degrees shows an
    // edge. The 1.9 m ladder is lower than the 2 m capsule.
    for (Case c : {Case{6, 0, true}, Case{6, 90, true}, Case{1.9f, 0, false}, Case{6, 45, false}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " yaw " << c.yaw);
        Runtime::I().Reset();
        auto* motor = AtLadder(c.height, c.yaw);
        EXPECT_EQ(motor->IsClimbing(), c.climbs);
        EXPECT_EQ(motor->Anim()->GetBool("Climbing"), c.climbs);
        if (c.climbs) {
            EXPECT_NEAR(motor->GetTransform().Forward().x, 1, 1e-3f) << "faces into it";
        }
    }
}

TEST_F(CharacterMotorLadderTest, ClimbingUpEndsOnTopOfTheLadderBeyondItsEdge) {
    auto* motor = AtLadder(6);
    ASSERT_TRUE(motor->IsClimbing());
    // Where the body hangs while climbing, kept to measure how far the exit carries it inward.
    float faceX = Feet(motor).x;
    motor->input.climb = 1;
    Frames(60);
    EXPECT_NEAR(Feet(motor).y, 1.2f, 0.15f) << "the climb cycle carries 1.2 m a second";
    EXPECT_FLOAT_EQ(motor->Anim()->GetFloat("ClimbSpeed"), 1);
    // The lock is the sign that the top exit has begun. At 1.2 m a second even 6 m takes about 300
    // frames, so the limit of 600 ends the wait only when the exit fails to start.
    int frames = 0;
    while (!motor->LockUpdate() && frames++ < 600) Frames(1);
    ASSERT_TRUE(motor->LockUpdate()) << "the top exit started";
    // The exit may begin once the top is within 0.9 of the 2 m body height above the feet: 6 - 1.8
    // = 4.2 m, less 0.1 m of tolerance.
    EXPECT_GT(Feet(motor).y, 6 - 0.9f * 2 - 0.1f);
    Frames(45);  // the exit animation
    // Climbing ends with the animation, but the lock may outlast it while the character is brought
    // onto the top.
    EXPECT_FALSE(motor->IsClimbing());
    Frames(24);  // the 0.383 s budget
    EXPECT_FALSE(motor->LockUpdate());
    EXPECT_NEAR(Feet(motor).y, 6, 0.1f);
    EXPECT_GT(Feet(motor).x, faceX + 0.9f) << "a capsule diameter on";
    Frames(30);
    EXPECT_TRUE(motor->IsGrounded()) << "stands on the top";
    EXPECT_NEAR(Feet(motor).y, 6, 0.1f);
}

TEST_F(CharacterMotorLadderTest, PushingDownAtTheFootStepsOffBackward) {
    auto* motor = AtLadder(6);
    motor->input.climb = 1;
    // Half a second up is about 0.6 m, so the way down begins clearly off the floor.
    Frames(30);
    float x = Feet(motor).x;
    ASSERT_GT(Feet(motor).y, 0.3f);
    motor->input.climb = -1;
    Frames(60);
    EXPECT_FALSE(motor->IsClimbing());
    EXPECT_FALSE(motor->Anim()->GetBool("Climbing"));
    EXPECT_LT(Feet(motor).y, 0.1f);
    EXPECT_LT(Feet(motor).x, x - 0.1f) << "stepped back from the ladder";
    // The climb input is still down here, and the foot of the ladder is close by, yet neither may
    // put the character back on.
    Frames(30);
    EXPECT_FALSE(motor->IsClimbing()) << "and stays off it";
}

TEST_F(CharacterMotorLadderTest, AJumpLeavesTheLadderBackwardWithTheStickHeldForHalfASecond) {
    auto* motor = AtLadder(6);
    motor->input.climb = 1;
    Frames(30);
    float x = Feet(motor).x;
    // The jump is granted although the character is not standing on the ground, and the states
    // below change within the call.
    EXPECT_TRUE(motor->RequestJump());
    EXPECT_FALSE(motor->IsClimbing());
    EXPECT_TRUE(motor->IsJumping());
    EXPECT_TRUE(motor->LockInput());
    motor->input.moveHoriz = {1, 0};  // ignored while the jump carries it off
    Frames(20);
    EXPECT_LT(Feet(motor).x, x - 1);
    // Now 40 frames, or 0.67 s, since the jump, past the half second of the lock. The check before
    // it came at 0.33 s, with the lock still on.
    Frames(20);
    EXPECT_FALSE(motor->LockInput());
}

}  // namespace
