// What the world does to the character through the motor: slide and fly zones, spring
// impulses, obstacles it touches or stands in, and the goal.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/parkour/motor/IInteractableObj.h"
#include "game/parkour/motor/IStayableObj.h"
#include "tests/game/parkour/motor/MotorFixture.h"

using namespace engine;

namespace {

// Records what the motor hands to an obstacle: how often it was touched, by which motor and with
// which normal. The tests build a small scene from fixture boxes and zones, run a fixed number of
// frames, then read these records or the motor's own state.
class Touchable : public Component, public IInteractableObj {
public:
    int hits = 0;
    CharacterMotor* by = nullptr;
    Vector3 lastNormal;
    void OnHit(CharacterMotor& motor, const ControllerHit& hit) override {
        ++hits;
        by = &motor;
        lastNormal = hit.normal;
    }
};

// Counts zone callbacks separately, so a test can tell a repeated enter or a doubled exit from an
// ordinary stay.
class Stayable : public Component, public IStayableObj {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnEnter(CharacterMotor&) override { ++enters; }
    void OnStay(CharacterMotor&) override { ++stays; }
    void OnExit(CharacterMotor&) override { ++exits; }
};

class CharacterMotorZonesTest : public hopscape_test::MotorTest {};

TEST_F(CharacterMotorZonesTest, ASlideCarriesAlongItsForwardAndLetsTheStickSteerOnlySideways) {
    // The zone's forward is +x, so the x part of the stick must be dropped and z kept. The
    // diagonal stick (0.707, 0.707) therefore gives 7 along x and 7 * 0.707 = 4.95 along z, and
    // pulling straight back does not slow the slide.
    struct Case {
        Vector2 stick;
        Vector2 expected;  // m/s on (x, z)
    };
    // The zone faces +x.
    for (Case c : {Case{{0, 0}, {7, 0}}, Case{{0, 1}, {7, 7}}, Case{{-1, 0}, {7, 0}},
                   Case{Vector2(1, 1).Normalized(), {7, 7 * 0.70710678f}}}) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        // Each case builds a whole scene, so the last one has to go first or floors and zones
        // would pile up.
        Runtime::I().Reset();
        Floor();
        Zone("SlideZone", {0, 1, 0}, {40, 2, 40}, Quaternion::Euler(0, 90, 0));
        auto* motor = Character({0, 0, 0});
        motor->input.moveHoriz = c.stick;
        // Time to enter the zone and reach a steady speed. Even at 7 m/s this covers little more
        // than 1 m, well inside the 40 m zone.
        Frames(10);
        Vector3 v = VelocityOverFrame(motor);
        EXPECT_NEAR(v.x, c.expected.x, 0.05f);
        EXPECT_NEAR(v.z, c.expected.y, 0.05f);
        EXPECT_TRUE(motor->Anim()->GetBool("Slide"));
    }
}

TEST_F(CharacterMotorZonesTest, LeavingASlideGivesTheCharacterBackItsOwnSpeed) {
    Floor();
    Zone("SlideZone", {0, 1, 0}, {4, 2, 4}, Quaternion::Euler(0, 90, 0));
    auto* motor = Character({0, 0, 0});
    Frames(60);
    // The zone ends at x = 2 and the capsule's radius is 0.5, so beyond 2.5 the two no longer
    // overlap.
    EXPECT_GT(Feet(motor).x, 3) << "carried off the zone";
    EXPECT_FALSE(motor->Anim()->GetBool("Slide"));
    Frames(30);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 0, 1e-3f) << "brakes to a stop on plain ground";
}

TEST_F(CharacterMotorZonesTest, AFlyZoneIsFeltWhileInsideIt) {
    Floor();
    Zone("FlyZone", {0, 1, 0}, {4, 2, 4});
    auto* motor = Character({0, 0, 0});
    Frames(5);
    EXPECT_TRUE(motor->InFlyZone());
    motor->input.moveHoriz = {1, 0};
    // One second of walking has to bring the capsule past x = 2.5, half the zone's width plus the
    // radius.
    Frames(60);
    EXPECT_FALSE(motor->InFlyZone());
}

TEST_F(CharacterMotorZonesTest, WithoutGravityTheCharacterHoldsItsHeight) {
    auto* motor = Character({0, 10, 0});
    // With no floor the character is already falling when gravity goes off, so the test also shows
    // that the speed gained so far is dropped.
    Frames(10);
    motor->SetIgnoreGravity(true);
    Frames(2);
    EXPECT_NEAR(VelocityOverFrame(motor).y, 0, 1e-4f);
}

TEST_F(CharacterMotorZonesTest, ASpringImpulseDecaysToNothingInOneSecond) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->SpringJump({20, 0, 0});
    // The first frame moves at full strength. The decay is linear, here 20 m/s per second, so the
    // frame measured after 30 others runs at 20 - 20 * 0.5 = 10.
    EXPECT_NEAR(VelocityOverFrame(motor).x, 20, 0.05f);
    Frames(29);  // 0.5 s after the impulse
    EXPECT_NEAR(VelocityOverFrame(motor).x, 10, 0.5f);
    Frames(30);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 0, 1e-3f);
    Frames(30);
    EXPECT_NEAR(VelocityOverFrame(motor).x, 0, 1e-3f) << "and it stays gone";
}

TEST_F(CharacterMotorZonesTest, ASecondImpulseRestartsTheDecayFromItsOwnStrength) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->SpringJump({20, 0, 0});
    // Half the first impulse is still left here, so adding the forces instead of replacing them
    // would show up as about 10 on x.
    Frames(30);
    motor->SpringJump({0, 0, 10});
    Vector3 v = VelocityOverFrame(motor);
    EXPECT_NEAR(v.x, 0, 0.05f) << "the new force replaces the old";
    EXPECT_NEAR(v.z, 10, 0.05f);
    // At the old rate of 20 m/s per second nothing would be left after this half second. The new
    // rate leaves 5.
    Frames(29);
    EXPECT_NEAR(VelocityOverFrame(motor).z, 5, 0.3f) << "at the new rate: 10 m/s per second";
    Frames(30);
    EXPECT_NEAR(VelocityOverFrame(motor).z, 0, 1e-3f);
}

TEST_F(CharacterMotorZonesTest, AnUpwardImpulseLaunchesWithoutTouchingTheJump) {
    Floor();
    auto* motor = Character({0, 0, 0});
    Frames(5);
    motor->SpringJump({0, 25, 0});
    Frames(20);
    EXPECT_GT(Feet(motor).y, 3);
    // The launch must not put the motor into its jump state, although the character is in the air.
    EXPECT_FALSE(motor->IsJumping());
}

TEST_F(CharacterMotorZonesTest, TouchedObstaclesHearEveryTouchAndTheGoalEveryTime) {
    Floor();
    // The near face is at x = 1.5, so the capsule stops with its centre near x = 1. The goal
    // mirrors this on the other side.
    auto* wall = Box("Plank", {2, 1, 0}, {1, 2, 4}, "Interactable");
    auto* touchable = wall->GetGameObject().AddComponent<Touchable>();
    Box("Goal", {-2, 1, 0}, {1, 2, 4}, "Goal");
    auto* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {1, 0};
    Frames(30);
    EXPECT_GT(touchable->hits, 5) << "pushing against it touches it every frame";
    EXPECT_EQ(touchable->by, motor);
    // The normal points out of the wall toward the character, against the walk.
    EXPECT_NEAR(touchable->lastNormal.x, -1, 1e-3f);

    motor->input.moveHoriz = {-1, 0};
    Frames(40);
    // A snapshot taken while already pressing against the goal. More calls after it prove that the
    // goal is not reported just once per contact.
    int goals = recorder.goals;
    EXPECT_GT(goals, 5);
    Frames(5);
    EXPECT_GT(recorder.goals, goals);
}

TEST_F(CharacterMotorZonesTest, AnInteractableWithoutAnObstacleOrAGoneObstacleIsHarmless) {
    Floor();
    auto* wall = Box("Plank", {2, 1, 0}, {1, 2, 4}, "Interactable");
    auto* touchable = wall->GetGameObject().AddComponent<Touchable>();
    Box("Bare", {-2, 1, 0}, {1, 2, 4}, "Interactable");
    auto* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {1, 0};
    Frames(30);
    ASSERT_GT(touchable->hits, 0);
    // Only the component goes. The box and its tag stay, so the motor keeps touching an
    // interactable whose obstacle has vanished under it.
    DestroyImmediate(touchable);
    Frames(10);
    motor->input.moveHoriz = {-1, 0};
    Frames(40);
    // The character must still be able to turn round and walk over to the bare box after both
    // cases.
    EXPECT_LT(Feet(motor).x, -0.5f);
}

TEST_F(CharacterMotorZonesTest, AStayableZoneHearsEnterEveryStepAndExit) {
    Floor();
    auto* zone = Zone("Interactable", {3, 1, 0}, {2, 2, 4});
    // Zone names the object after its tag. Distinct names let the log checks tell the two zones
    // apart.
    zone->GetGameObject().SetName("AirStream");
    auto* stayable = zone->GetGameObject().AddComponent<Stayable>();
    Zone("Interactable", {-3, 1, 0}, {2, 2, 4})->GetGameObject().SetName("Plain");
    auto* motor = Character({0, 0, 0});
    LogCapture capture;
    motor->input.moveHoriz = {1, 0};
    Frames(80);
    EXPECT_EQ(stayable->enters, 1);
    EXPECT_EQ(stayable->exits, 1);
    EXPECT_GT(stayable->stays, 5);
    EXPECT_TRUE(capture->Contains(LogLevel::Info, "Enter Stayable: AirStream"));
    EXPECT_TRUE(capture->Contains(LogLevel::Info, "Exit Stayable: AirStream"));

    motor->input.moveHoriz = {-1, 0};
    // Long enough to cross the stream again and go on into the plain zone, which has no stayable
    // and must log nothing.
    Frames(150);
    EXPECT_EQ(stayable->enters, 2) << "walked back through it";
    EXPECT_FALSE(capture->Contains(LogLevel::Info, "Enter Stayable: Plain"));
}

TEST_F(CharacterMotorZonesTest, AStayableZoneThatGoesAwayIsLeft) {
    Floor();
    auto* zone = Zone("Interactable", {0, 1, 0}, {4, 2, 4});
    auto* stayable = zone->GetGameObject().AddComponent<Stayable>();
    Character({0, 0, 0});
    Frames(5);
    ASSERT_EQ(stayable->enters, 1);
    // The exit is expected at once, before another frame runs, and the frames after it must not
    // report it a second time.
    zone->SetEnabled(false);
    EXPECT_EQ(stayable->exits, 1);
    Frames(5);
    EXPECT_EQ(stayable->exits, 1);
}

}  // namespace
