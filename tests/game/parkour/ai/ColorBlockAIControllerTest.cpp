// The colour-block runner: how it seeks a new cycle's safe cube (halfway first, sometimes a
// halt), rests on it, jumps when held up and gives up, and keeps its course in the air.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/parkour/ai/RunnerFixture.h"

using namespace engine;
using hopscape_test::BareColorBlockRunner;

namespace {

using hopscape_test::StandInBoard;

class ColorBlockRunnerTest : public hopscape_test::RunnerTest {
protected:
    BareColorBlockRunner* Seeker(StandInBoard*& board, const Vector3& feet = {}) {
        Floor();
        RunnerLevel()->revive = false;
        // The board starts with no safe cubes and is handed back by reference, so a test can fill
        // it before starting a cycle.
        board = GameObject::Create("Board")->AddComponent<StandInBoard>();
        auto* runner = Runner<BareColorBlockRunner>(feet);
        runner->SetLevel(board);
        Frames(5);
        return runner;
    }
};

TEST_F(ColorBlockRunnerTest, ANewCycleSendsItHalfwayFirstThenOntoTheSafeCubeWhereItRests) {
    StandInBoard* board = nullptr;
    auto* runner = Seeker(board, {2, 0, 2});
    // From its start at (2, 2) the first cube is nearer: 36 + 16 = 52 squared against 100 + 64 =
    // 164 for the other.
    board->safe = {{8, 0, 6}, {-8, 0, -6}};
    EXPECT_FALSE(runner->target) << "it rests until a cycle starts";
    runner->OnColorChange();
    EXPECT_GE(runner->jumpCount, 3);
    EXPECT_LE(runner->jumpCount, 4);
    Frames(31);  // past the first pause of at most 0.5 s
    ASSERT_TRUE(runner->target);
    // Half of (8, 6) is (4, 3). Halfway from the runner's own start would be (5, 4), so the two
    // readings can't be confused.
    EXPECT_NEAR(runner->target->x, 4, 1e-4f) << "halfway from the board's centre to the nearest safe cube";
    EXPECT_NEAR(runner->target->z, 3, 1e-4f);
    int frames = 0;
    bool onCube = false;
    while (frames++ < 600 && !onCube) {
        Frames(1);
        Vector3 p = Feet(runner->Motor());
        // Position alone would also accept a runner just passing over the cube; a cleared target
        // shows that it has arrived.
        onCube = !runner->target && std::fabs(p.x - 8) < 0.9f && std::fabs(p.z - 6) < 0.9f;
    }
    EXPECT_TRUE(onCube) << "it ends standing on the safe cube, its target cleared";
    Vector3 rest = Feet(runner->Motor());
    Frames(30);
    EXPECT_LT((Feet(runner->Motor()) - rest).Magnitude(), 0.05f);
}

TEST_F(ColorBlockRunnerTest, WithoutASafeCubeItKeepsTheTargetItHad) {
    StandInBoard* board = nullptr;
    auto* runner = Seeker(board);
    runner->target = Vector3(5, 0, 0);
    runner->OnColorChange();
    Frames(31);  // past the pause after which it would head halfway to a safe cube
    ASSERT_TRUE(runner->target);
    EXPECT_NEAR(runner->target->x, 5, 1e-4f) << "no safe cube: the old target stands";
    EXPECT_NEAR(runner->target->z, 0, 1e-4f);
}

TEST_F(ColorBlockRunnerTest, HeldUpItJumpsAtMostItsJumpsThenMayGiveUp) {
    StandInBoard* board = nullptr;
    auto* runner = Seeker(board);
    // The wall fills z 1.5 to 2.5 up to a height of 4, between the runner and its target at z 8.
    Box("Wall", {0, 2, 2}, {8, 4, 1});
    runner->target = Vector3(0, 0, 8);
    runner->jumpCount = 3;
    int jumps = 0;
    bool wasGrounded = true;
    float lastY = 0;
    for (int i = 0; i < 1200 && runner->target; ++i) {
        Frames(1);
        float y = Feet(runner->Motor()).y;
        // Requiring a rise as well as lost ground contact keeps a plain drop from counting as a
        // jump.
        if (wasGrounded && !runner->Motor()->IsGrounded() && y > lastY) ++jumps;  // a take-off
        wasGrounded = runner->Motor()->IsGrounded();
        lastY = y;
    }
    EXPECT_EQ(jumps, 3) << "three jumps against a wall it cannot clear, no more";
    EXPECT_EQ(runner->jumpCount, 0);
    // At one in four, the odds of still holding the target after ten reports are 0.75 to the
    // tenth, about 6%, so 1200 frames leave ample room.
    EXPECT_FALSE(runner->target) << "then, at one chance in four per stuck report, it gives up";
}

TEST_F(ColorBlockRunnerTest, InTheAirItKeepsItsCourseWhateverItsTarget) {
    StandInBoard* board = nullptr;
    auto* runner = Seeker(board);
    runner->Motor()->GetTransform().SetPosition({0, 4, 0});
    runner->Motor()->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    // The transform was moved by hand, so physics has to be told before the motor next tests for
    // ground.
    Physics::SyncTransforms();
    runner->target = Vector3(0, 0, -8);
    Frames(2);
    ASSERT_FALSE(runner->Motor()->IsGrounded());
    // Facing +x gives an input of (1, 0), while turning to the target would give (0, -1). The
    // input's y carries the world's z.
    EXPECT_NEAR(runner->Motor()->input.moveHoriz.x, runner->GetTransform().Forward().x, 1e-4f);
    EXPECT_NEAR(runner->Motor()->input.moveHoriz.y, runner->GetTransform().Forward().z, 1e-4f);
}

}  // namespace
