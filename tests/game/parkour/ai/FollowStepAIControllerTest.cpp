// The footprint runner on the real motor: following a route in its checkpoint's frame, jump
// points, the run past the last footprint, the stuck test, the distance rule, deaths and the
// goal.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/game/parkour/ai/RunnerFixture.h"

using namespace engine;
using hopscape_test::BareFollowStep;

namespace {

// Runs footprint runners through small scenes: a floor, a level driver, checkpoints that name
// routes, and route files written to a temporary folder. The checkpoint under the runner's feet
// gives it a route, and `currFootprintIndex` then shows how far it has come; an index equal to the
// number of footprints means that the route is used up. Scenes are built before the runner, since
// it takes its route within the first few frames. Runners that leave are known by the reason the
// level driver records.
class FollowStepTest : public hopscape_test::RunnerTest {
protected:
    // The nearest the runner comes to `point` (x, z) over `frames` frames.
    float Closest(BareFollowStep* runner, Vector3 point, int frames) {
        float best = 1e9f;
        for (int i = 0; i < frames && runner; ++i) {
            // Measured after every single frame, because the runner turns to the next footprint
            // soon after reaching one. The scene moves on, so a second call continues where the
            // first ended.
            Frames(1);
            Vector3 p = Feet(runner->Motor());
            best = std::min(best, std::hypot(p.x - point.x, p.z - point.z));
        }
        return best;
    }
};

TEST_F(FollowStepTest, ItFollowsTheRouteInItsCheckpointsFrameThenRunsOnAlongTheLastLeg) {
    Floor();
    RunnerLevel();
    // Turned a quarter: the route's forward (+z) is the world's +x, its +x the world's -z.
    RouteCp(0, {10, 0, 0}, {"Turn"}, 90);
    // With the quarter turn, local (0, 4) becomes (10 + 4, 0) = (14, 0) in world x and z, and
    // local (2, 8) becomes (10 + 8, -2) = (18, -2).
    Route("Turn", {{0, 0, 4}, {2, 0, 8}});
    auto* runner = Runner<BareFollowStep>({10, 0, 0}, 90);
    Frames(3);
    ASSERT_NE(runner->footprints, nullptr) << "the start checkpoint gave it a route";
    EXPECT_EQ(runner->RouteName(), "Turn");
    EXPECT_LT(Closest(runner, {14, 0, 0}, 60), 0.3f);
    EXPECT_LT(Closest(runner, {18, 0, -2}, 60), 0.3f);
    EXPECT_EQ(runner->currFootprintIndex, 2);
    Vector3 end(18, 0, -2);
    Frames(40);
    Vector3 d = Feet(runner->Motor()) - end;
    // The last leg runs from (14, 0) to (18, -2), hence (4, -2); the vector's y stands for the
    // world's z.
    Vector2 leg = Vector2(4, -2).Normalized();
    // The dot product gives the distance covered along the leg and the cross product below it the
    // drift to the side.
    float along = d.x * leg.x + d.z * leg.y;
    float across = std::fabs(d.x * leg.y - d.z * leg.x);
    EXPECT_GT(along, 3) << "straight on past the end";
    EXPECT_LT(across, 0.3f);
}

TEST_F(FollowStepTest, AJumpPointJumpsAndARefusedJumpWaitsOnTheSameFootprint) {
    Floor();
    RunnerLevel();
    RouteCp(0, {0, 0, 0}, {"Hop"});
    Route("Hop", {{0, 0, 2, true}, {0, 0, 6}});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    Frames(3);
    int frames = 0;
    while (runner->currFootprintIndex == 0 && frames++ < 120) Frames(1);
    EXPECT_TRUE(runner->Motor()->IsJumping()) << "the footprint is left by a jump";

    // In the air at the jump point the motor refuses: the runner stays on it and jumps as
    // soon as it stands again.
    runner->currFootprintIndex = 0;
    // Right above the jump point, so the footprint counts as reached on the ground plane while the
    // motor has nothing to push off from.
    runner->Motor()->GetTransform().SetPosition({0, 2.5f, 2});
    Physics::SyncTransforms();
    Frames(3);
    EXPECT_FALSE(runner->Motor()->IsGrounded());
    EXPECT_EQ(runner->currFootprintIndex, 0) << "a refused jump is not kept for later";
    frames = 0;
    while (!runner->Motor()->IsGrounded() && frames++ < 120) Frames(1);
    // The landing is seen at the end of a frame, so the runner needs one more to try its jump
    // again.
    Frames(1);
    EXPECT_EQ(runner->currFootprintIndex, 1);
}

TEST_F(FollowStepTest, AfterAJumpFromTheLastFootprintTheRunPastTheEndTakesOver) {
    Floor();
    RunnerLevel();
    RouteCp(0, {0, 0, 0}, {"LastHop"});
    Route("LastHop", {{0, 0, 2}, {2, 0, 4, true}});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    int frames = 0;
    while (runner->currFootprintIndex < 2 && frames++ < 200) Frames(1);
    ASSERT_EQ(runner->currFootprintIndex, 2);
    // The index moved on in the frame of the jump; the next frame is the first steered by the run
    // past the end.
    Frames(1);
    // From (0, 2) to (2, 4) the leg is (2, 2), about 0.707 on each axis once normalised.
    Vector2 leg = Vector2(2, 2).Normalized();
    EXPECT_NEAR(runner->Motor()->input.moveHoriz.x, leg.x, 1e-4f);
    EXPECT_NEAR(runner->Motor()->input.moveHoriz.y, leg.y, 1e-4f);
}

TEST_F(FollowStepTest, ARouteOfOneFootprintRunsOnAlongTheLineFromItsCheckpoint) {
    Floor();
    RunnerLevel();
    RouteCp(0, {0, 0, 0}, {"One"});
    // There is no earlier footprint to give a direction, so the leg starts at the checkpoint: (0,
    // 0) to (3, 0), which is straight along +x.
    Route("One", {{3, 0, 0}});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    Frames(90);
    Vector3 p = Feet(runner->Motor());
    EXPECT_GT(p.x, 6);
    EXPECT_NEAR(p.z, 0, 0.3f);
}

TEST_F(FollowStepTest, ARunnerStandingStillForOverASecondLeavesAsStuck) {
    Floor();
    auto* level = RunnerLevel();
    RouteCp(0, {0, 0, 0}, {"IntoTheWall"});
    Route("IntoTheWall", {{0, 0, 6}});
    // The wall fills z 2 to 3 and stands 3 high, so the footprint at z 6 can't be reached.
    Box("Wall", {0, 1.5f, 2.5f}, {6, 3, 1});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    // Removal destroys the runner's object. The Ref then tests false, whereas the raw pointer
    // would dangle.
    Ref<BareFollowStep> alive(runner);
    int frames = 0;
    while (alive && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(level->removals, std::vector<std::string>{"stuck"});
    // It reaches the wall within a few tenths of a second, then stands for just over 1 s.
    EXPECT_GT(frames, 61);
    EXPECT_LT(frames, 100);
}

TEST_F(FollowStepTest, WhereTheDeadStayDeadTheRunnerWaitsAtTheEndOfItsRouteAndStays) {
    Floor();
    auto* level = RunnerLevel();
    level->revive = false;
    RouteCp(0, {0, 0, 0}, {"Short"});
    Route("Short", {{0, 0, 2}, {0, 0, 4}});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    Ref<BareFollowStep> alive(runner);
    // Five seconds, far longer than the stuck test's one second.
    Frames(300);
    ASSERT_TRUE(alive) << "standing at the end is not being stuck";
    EXPECT_TRUE(level->removals.empty());
    EXPECT_NEAR(Feet(runner->Motor()).z, 4, 0.3f);
}

TEST_F(FollowStepTest, TheDistanceRuleRemovesRunnersAheadAndSendsThoseBehindToThePlayer) {
    struct Case {
        int runnerCp, playerCp;
        const char* outcome;  // "ahead" removed, "moved" sent to the player, "follows"
    };
    // The rule is lopsided. Two or more checkpoints ahead removes the runner, one ahead or level
    // is allowed, and a single checkpoint behind already sends it to the player.
    const Case cases[] = {{3, 1, "ahead"},   {5, 1, "ahead"}, {2, 1, "follows"},
                          {1, 1, "follows"}, {0, 1, "moved"}, {0, 3, "moved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "runner at " << c.runnerCp << ", player at " << c.playerCp);
        Floor();
        auto* level = RunnerLevel();
        level->playerIdx = c.playerCp;
        // The player's checkpoint lies at x 20 and the runner's route runs along z from the
        // origin, so an x above 15 can only come from being moved.
        level->playerCp = RouteCp(c.playerCp, {20, 0, 20}, {"Route"});
        RouteCp(c.runnerCp, {0, 0, 0}, {"Route"});
        Route("Route", {{0, 0, 2}});
        auto* runner = Runner<BareFollowStep>({0, 0, 0});
        Ref<BareFollowStep> alive(runner);
        Frames(20);
        // Life is tested first, because the feet of a removed runner can't be read.
        std::string outcome = !alive ? "ahead" : Feet(runner->Motor()).x > 15 ? "moved" : "follows";
        EXPECT_EQ(outcome, c.outcome);
        if (std::string(c.outcome) == "ahead") {
            EXPECT_EQ(level->removals, std::vector<std::string>{"ahead"});
        }
        if (std::string(c.outcome) == "moved") {
            EXPECT_TRUE(level->removals.empty());
            EXPECT_EQ(runner->CheckpointIndex(), c.playerCp)
                << "landing there it takes that checkpoint's route";
        }
        // Gives the next case an empty scene. The closing SetUp is balanced by the TearDown the
        // test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(FollowStepTest, ARunnerSentUpFromItsDeathRecoversAndFollowsWithoutLeavingAsStuck) {
    Floor();
    auto* level = RunnerLevel();
    level->playerIdx = 1;
    level->playerCp = RouteCp(1, {20, 0, 0}, {"Ahead"});
    Route("Ahead", {{0, 0, 4}});
    Route("Behind", {{0, 0, 4}});
    RouteCp(0, {0, 0, 0}, {"Behind"});
    // The zone spans z 2.5 to 3.5 across the way to the footprint at z 4, so the runner dies
    // before it gets there.
    Zone("DeadZone", {0, 0.5f, 3}, {4, 1, 1});
    // With the player already at 1, the distance rule would move the runner at once and it would
    // never reach the zone.
    level->playerIdx = 0;  // the player is still here when the runner starts
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    Ref<BareFollowStep> alive(runner);
    Frames(2);
    level->playerIdx = 1;  // and has moved on when it dies
    Frames(180);
    ASSERT_TRUE(alive) << "held by its death and recovery, it is not stuck";
    EXPECT_TRUE(level->removals.empty());
    EXPECT_EQ(runner->CheckpointIndex(), 1);
    // The player's checkpoint is at z 0, so z above 2 has to be walked after the move.
    EXPECT_GT(Feet(runner->Motor()).z, 2) << "following the player's checkpoint's route";
}

TEST_F(FollowStepTest, WithoutRevivalADeathOrTheGoalTakesTheRunnerOut) {
    for (const char* tag : {"DeadZone", "Goal"}) {
        SCOPED_TRACE(tag);
        Floor();
        auto* level = RunnerLevel();
        level->revive = false;
        RouteCp(0, {0, 0, 0}, {"Out"});
        Route("Out", {{0, 0, 6}});
        if (std::string(tag) == "Goal") {
            Box("Goal", {0, 0.5f, 3}, {4, 1, 1}, "Goal");
        } else {
            Zone(tag, {0, 0.5f, 3}, {4, 1, 1});
        }
        auto* runner = Runner<BareFollowStep>({0, 0, 0});
        Ref<BareFollowStep> alive(runner);
        Frames(90);
        EXPECT_FALSE(alive);
        // Comparing the whole list also proves that the runner is reported once, with no second
        // removal.
        EXPECT_EQ(level->removals, std::vector<std::string>{std::string(tag) == "Goal" ? "goal" : "died"});
        TearDown();
        SetUp();
    }
}

TEST_F(FollowStepTest, AMissingRouteLeavesTheRunnerStandingUntilItsNextCheckpoint) {
    Floor();
    RunnerLevel();
    // No route file of this name is written, so the look-up finds nothing. The runner still keeps
    // the name it was given, but without footprints it has nowhere to go.
    RouteCp(0, {0, 0, 0}, {"NoSuchRoute"});
    auto* runner = Runner<BareFollowStep>({0, 0, 0});
    Frames(60);
    EXPECT_EQ(runner->footprints, nullptr);
    EXPECT_NEAR(Feet(runner->Motor()).z, 0, 0.05f);
    EXPECT_EQ(runner->RouteName(), "NoSuchRoute");
}

}  // namespace
