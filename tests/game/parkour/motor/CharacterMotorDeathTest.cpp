// Falling too far, dead zones, checkpoints and coming back at them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/EventLog.h"
#include "engine/core/Log.h"
#include "game/parkour/motor/IMotorLevel.h"
#include "tests/game/parkour/motor/MotorFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Being a component as well as the interface, it can sit on a plain object. No test hands it to
// the motor, so the motor has to find it in the scene itself.
class StandInLevel : public Component, public IMotorLevel {
public:
    bool canRevive = true;
    int resets = 0;
    bool CanRevive() const override { return canRevive; }
    void OnPlayerReset() override { ++resets; }
};

class CharacterMotorDeathTest : public hopscape_test::MotorTest {
protected:
    // A character standing on a 2 x 2 ledge whose top is at `height`, with the ledge gone.
    CharacterMotor* DroppedFrom(float height, float scale = 1) {
        Checkpoint(0, {20, 0, 0});
        Floor();
        // The box is placed by its centre, so at height 40 a 1 m thick ledge centred on 39.5 has
        // its top at 40.
        auto* ledge = Box("Ledge", {0, height - 0.5f, 0}, {2, 1, 2});
        auto* motor = Character({0, height, 0});
        Frames(5);
        if (scale != 1) {
            // Scaling waits until the character has settled. Nothing is overhead, so the full
            // scale must be granted, or the fall limits tested afterwards would be for another
            // size.
            EXPECT_FLOAT_EQ(motor->TrySetScale(scale), scale);
        }
        Frames(5);
        EXPECT_TRUE(motor->IsGrounded());
        // The ledge goes at once, so the fall starts with the next frame from a known height.
        DestroyImmediate(&ledge->GetGameObject());
        return motor;
    }
    // Frames until the character is dead (at most `limit`); the height it died at.
    static float HeightAtDeath(CharacterMotor* motor, int limit = 300) {
        for (int i = 0; i < limit && !motor->IsDead(); ++i) Frames(1);
        // NAN fails both bounds of the caller, since every ordered comparison with it is false, so
        // a character that survives cannot pass by accident.
        return motor->IsDead() ? Feet(motor).y : NAN;
    }
};

TEST_F(CharacterMotorDeathTest, AFallKillsAfterFiveMetresTimesTheScaleButNeverLess) {
    struct Case {
        float scale;
        float allowed;  // m of fall before death
    };
    // The limit is 5 m times the scale but stays at 5 m for small characters: scale 3 gives 15 m,
    // while scale 0.5 gives 5 m and not 2.5 m.
    for (Case c : {Case{1, 5}, Case{2, 10}, Case{3, 15}, Case{0.5f, 5}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        Runtime::I().Reset();
        // The recorder is emptied by hand so that the count of one below belongs to this case
        // alone.
        recorder.deaths.clear();
        auto* motor = DroppedFrom(40, c.scale);
        float y = HeightAtDeath(motor);
        // One frame of the capped fall speed (15 m/s × scale) past the limit at most.
        float fallen = 40 - y;
        EXPECT_GE(fallen, c.allowed);
        // Scale 2 has to die between 10 and 11.01 m, and scale 0.5 between 5 and 5.51 m, because
        // the slack does not shrink below that of scale 1 either.
        EXPECT_LE(fallen, c.allowed + 0.5f * std::max(c.scale, 1.0f) + 0.01f);
        ASSERT_EQ(recorder.deaths.size(), 1u);
        EXPECT_EQ(recorder.deaths[0], "FallTooFar");
    }
}

TEST_F(CharacterMotorDeathTest, AFlyZoneSuspendsTheFallCheckHoweverFarItDrops) {
    // Centred on 20 and 42 m tall, the zone spans y -1 to 41, so the character is inside it from
    // the ledge down to the floor.
    Zone("FlyZone", {0, 20, 0}, {10, 42, 10});
    auto* motor = DroppedFrom(30);
    // At the capped 15 m/s the 30 m take at least 2 s, or 120 frames, which leaves time to
    // accelerate and land.
    Frames(180);
    EXPECT_TRUE(motor->IsGrounded()) << "landed on the floor 30 m below";
    EXPECT_FALSE(motor->IsDead());
    EXPECT_TRUE(recorder.deaths.empty());
}

TEST_F(CharacterMotorDeathTest, ADeadZoneKillsOnceAndTheCharacterComesBackAtItsCheckpoint) {
    Floor();
    Checkpoint(0, {0, 0, 4}, 90);
    // The block's near face is at x 3.5 and it spans z 2 to 6, so a run along +x from the
    // checkpoint at z 4 meets it head on.
    Box("Lava", {4, 1, 4}, {1, 2, 4}, "DeadZone");
    auto* level = GameObject::Create("Level")->AddComponent<StandInLevel>();
    auto* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {0, 1};
    // At 7 m/s this is at most 4.67 m, enough to enter the checkpoint while staying within the
    // lava's width.
    Frames(40);  // through the checkpoint
    ASSERT_NE(motor->CurrCP(), nullptr);
    motor->input.moveHoriz = {1, 0};
    Frames(60);  // runs into the lava and keeps pushing
    ASSERT_TRUE(motor->IsDead());
    ASSERT_EQ(recorder.deaths.size(), 1u) << "touching it while dead does nothing";
    EXPECT_EQ(recorder.deaths[0], "DeadZone-Lava");
    EXPECT_TRUE(recorder.canRevive[0]);
    EXPECT_TRUE(motor->LockUpdate());

    // The stick is released before the revival, otherwise the character would run back into the
    // lava as soon as the lock lifts.
    motor->input.moveHoriz = {0, 0};
    Frames(60);  // past the death animation, a frame and the quarter second
    EXPECT_FALSE(motor->IsDead()) << "recovering";
    EXPECT_NEAR(Feet(motor).x, 0, 0.05f);
    EXPECT_NEAR(Feet(motor).z, 4, 0.05f);
    EXPECT_LT(Feet(motor).y, 0.55f) << "put down half a metre above it";
    EXPECT_NEAR(motor->GetTransform().Forward().x, 1, 1e-3f) << "facing the checkpoint's way";
    EXPECT_EQ(level->resets, 1);
    // Death and the lock end separately: the reset clears IsDead, and the lock stays until the
    // recovery has been reported.
    EXPECT_TRUE(motor->LockUpdate()) << "still getting up";
    EXPECT_EQ(recorder.recoveries, 0);

    Frames(60);
    EXPECT_FALSE(motor->LockUpdate());
    EXPECT_EQ(recorder.recoveries, 1);
    motor->input.moveHoriz = {1, 0};
    Frames(60);  // into the lava again
    EXPECT_EQ(recorder.deaths.size(), 2u) << "after recovery it kills again";
}

TEST_F(CharacterMotorDeathTest, WithoutRevivalTheCharacterStaysDeadWhereItFell) {
    Floor();
    // The character starts on a checkpoint, so what keeps it from coming back is the level's
    // refusal and not the lack of a place to go.
    Checkpoint(0, {0, 0, 0});
    Zone("DeadZone", {4, 1, 0}, {1, 2, 4});
    GameObject::Create("Level")->AddComponent<StandInLevel>()->canRevive = false;
    auto* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {1, 0};
    // Five seconds is far longer than the two seconds in which the revival above is complete.
    Frames(300);
    ASSERT_EQ(recorder.canRevive.size(), 1u);
    EXPECT_FALSE(recorder.canRevive[0]);
    EXPECT_TRUE(motor->IsDead());
    EXPECT_TRUE(motor->LockUpdate());
    // The zone begins at x 3.5 and the capsule radius is 0.5 m, so death comes near x 3. A reset
    // would have put the character back at 0.
    EXPECT_GT(Feet(motor).x, 2) << "no reset";
    EXPECT_EQ(recorder.recoveries, 0);
}

TEST_F(CharacterMotorDeathTest, ALowerCheckpointBecomesCurrentButIsNotNew) {
    Floor();
    for (int i = 0; i < 3; ++i) Checkpoint(i, {4.0f * i, 0, 0});
    auto* motor = Character({-3, 0, 0});
    motor->input.moveHoriz = {1, 0};
    // At most 12.8 m from x -3, which passes the last checkpoint at x 8.
    Frames(110);  // through all three
    ASSERT_EQ(motor->CurrCP()->Index(), 2);
    motor->input.moveHoriz = {-1, 0};
    // At most 5.8 m back, so checkpoint 0 at x 0 stays out of reach and adds no entry.
    Frames(50);  // back through checkpoint 2 into checkpoint 1
    EXPECT_EQ(motor->CurrCP()->Index(), 1);
    // One entry for each time a checkpoint is entered: 0, 1 and 2 are new on the way out, then 2
    // and 1 are reported again as not new.
    std::vector<bool> expected{true, true, true, false, false};
    EXPECT_EQ(recorder.checkpoints, expected);
}

TEST_F(CharacterMotorDeathTest, GoingToACheckpointPutsTheCharacterThereAtScaleOne) {
    Floor();
    auto* target = Checkpoint(7, {10, 0, -5}, 180);
    auto* motor = Character({0, 0, 0});
    Frames(5);
    // Grown first, so that the scale of one below is the work of GoToCheckpoint.
    motor->TrySetScale(2);
    motor->GoToCheckpoint(*target);
    // No frame has run yet: the lock, the current checkpoint, the scale and the position must all
    // be set within the call.
    EXPECT_TRUE(motor->LockUpdate());
    EXPECT_EQ(motor->CurrCP(), target);
    EXPECT_FLOAT_EQ(motor->Scale(), 1);
    EXPECT_NEAR(Feet(motor).x, 10, 1e-4f);
    EXPECT_NEAR(Feet(motor).y, 0.5f, 1e-4f);
    Frames(40);
    EXPECT_FALSE(motor->LockUpdate());
}

TEST_F(CharacterMotorDeathTest, ThePlayersDeathsRespawnsAndCheckpointsAreEvents) {
    hopscape_test::TempDir dir("motor-events");
    ASSERT_TRUE(EventLog::Open(dir.File("events.jsonl")));
    Floor();
    Checkpoint(0, {0, 0, 0});
    // The zone is renamed after it is made, so the reason in the log shows that the object's own
    // name follows the DeadZone prefix.
    Zone("DeadZone", {4, 1, 0}, {1, 2, 4})->GetGameObject().SetName("Spikes");
    auto* motor = Character({0, 0, 0});
    motor->input.moveHoriz = {1, 0};
    Frames(40);
    motor->input.moveHoriz = {0, 0};
    Frames(60);
    // Closed before reading, so that everything written is in the file.
    EventLog::Close();
    std::ifstream in(dir.File("events.jsonl"));
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fragments are searched for, so other fields on the line do not matter, but the order and
    // spacing of these do.
    EXPECT_NE(all.find(R"("event":"checkpoint","index":0,"is_new":true)"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("event":"die","why":"DeadZone-Spikes")"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("event":"respawn")"), std::string::npos) << all;
}

}  // namespace
