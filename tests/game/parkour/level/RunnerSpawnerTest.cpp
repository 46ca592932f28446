// The runners in a real level: the repeating spawner and its schedule, where new runners stand,
// the routes successive runners take, runners leaving when stuck or ahead and moved up when
// behind, and the lava level's crowd. Levels are built in code around a real player; the runner
// template and the routes are written into a temporary content folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/parkour/level/Checkpoint.h"
#include "tests/game/parkour/level/LevelContentFixture.h"

using namespace engine;

namespace {

// Runners are put through built levels, at 60 frames to the second, to check when they come, where
// they stand, which routes they take and when they go. Some tests let the level bring runners by
// itself; others clear GameManager::startRunners and call RunnerSpawner by hand. They must clear
// it before calling Level, which already runs a frame. Watch turns a stretch of frames into one
// record for each runner, from which the schedule is measured. The class here replaces the lava
// with a bare object, so a lava level can be built without the real one.
class BareLavaLevel : public GameManager {
protected:
    GameObject* CreateLava() override { return GameObject::Create("Lava"); }
};

class RunnerSpawnerTest : public hopscape_test::LevelContentTest {
protected:
    void SetUp() override {
        LevelContentTest::SetUp();
        // The three usable routes differ only in their sideways step, and each has a single
        // footprint 4 m ahead.
        Route("Forward", "[{\"pos\": [0, 0, 4]}]");
        Route("Left", "[{\"pos\": [-1, 0, 4]}]");
        Route("Right", "[{\"pos\": [1, 0, 4]}]");
        // This file exists but holds no footprints, which makes it unusable in another way than a
        // route whose file is missing.
        Route("Empty", "[]");
        ref->defaultAIBehavior = "Forward";
    }
    void Route(const std::string& name, const std::string& footprints) {
        Write("assets/" + name + ".json", R"({"$type": "AIBehavior", "footprints": )" + footprints + "}");
    }
    // A level of `count` checkpoints 10 m apart along +z, every one handing out `routes`.
    template <class Driver = GameManager>
    Driver* Level(GameType type, int count, int maxAI, std::vector<std::string> routes = {"Forward"}) {
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{"Level_7", empty}});
        EXPECT_TRUE(SceneManager::LoadScene("Level_7"));
        Box("Floor", {0, -0.5f, 100}, {60, 1, 260});
        player = Player();
        auto* driver = GameObject::Create("GameManager")->AddComponent<Driver>();
        driver->gameType = type;
        driver->maxAINumber = maxAI;
        for (int i = 0; i < count; ++i) {
            auto* zone = Zone("Checkpoint", {0, 1.5f, 10.0f * i}, {4, 3, 2});
            zone->GetGameObject().SetName("Checkpoint" + std::to_string(i));
            auto* cp = zone->GetGameObject().AddComponent<::Checkpoint>();
            cp->aiBehaviors = routes;
            driver->checkpoints.emplace_back(cp);
        }
        Frames(1);
        return driver;
    }
    // Every runner seen while running `frames` frames: when it came and when it went (-1 still
    // there), in frames since the call.
    struct Seen {
        int came = 0, went = -1;
        // It starts at -2 because RouteIndex gives -1 for a runner without a route, so -2 can only
        // mean that none has been noted yet.
        int firstRoute = -2;  // its first route's place among the start checkpoint's routes
        int stillSince = 0;   // the last frame it moved
        Vector3 last;
    };
    // The ids seen in the last frame are compared with those of this one, and an id that has
    // dropped out gets this frame as its `went`. A runner still there at the end keeps -1.
    std::map<uint64_t, Seen> Watch(GameManager& level, int frames, int* mostAtOnce = nullptr) {
        std::map<uint64_t, Seen> seen;  // by instance id: a new runner may reuse a gone one's memory
        std::set<uint64_t> alive;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            std::set<uint64_t> now;
            for (auto& ai : level.AIs()) {
                if (!ai) continue;
                now.insert(ai->GetInstanceID());
                // try_emplace adds a record only at the first sight of an id, and `fresh` is true
                // just then, so `came` is written once.
                auto [at, fresh] = seen.try_emplace(ai->GetInstanceID());
                Seen& s = at->second;
                if (fresh) s.came = f;
                Vector3 p = ai->GetTransform().Position();
                // The limit is on the squared distance: 1e-10 means steps shorter than 0.01 mm
                // count as standing still.
                if ((p - s.last).SqrMagnitude() >= 1e-10f) s.stillSince = f;
                s.last = p;
                auto* runner = dynamic_cast<FollowStepAIController*>(ai.get());
                if (s.firstRoute == -2 && runner && runner->footprints) s.firstRoute = runner->RouteIndex();
            }
            for (uint64_t gone : alive)
                if (!now.contains(gone)) seen[gone].went = f;
            alive = now;
            if (mostAtOnce) *mostAtOnce = std::max(*mostAtOnce, static_cast<int>(now.size()));
        }
        return seen;
    }

    hopscape_test::BareFigurePlayer* player = nullptr;
};

TEST_F(RunnerSpawnerTest, SuccessiveRunnersTakeTheRoutesInTurnFromARandomStartAndNeverAnUnusableOne) {
    GameManager::startRunners = nullptr;
    // Three of the six entries can be used. Seven runners are made although the level keeps two,
    // as a direct call to the spawner is not held to that number.
    auto* level = Level(GameType::Basic, 3, 2, {"Left", "", "Missing", "Forward", "Empty", "Right"});
    std::vector<int> taken;
    for (int i = 0; i < 7; ++i) {
        auto* runner = dynamic_cast<FollowStepAIController*>(RunnerSpawner::SpawnFollowStep(*level));
        ASSERT_NE(runner, nullptr);
        Frames(2);  // it touches the start checkpoint and takes a route
        ASSERT_NE(runner->footprints, nullptr);
        taken.push_back(runner->RouteIndex());
        EXPECT_TRUE(runner->RouteName() == "Left" || runner->RouteName() == "Forward" ||
                    runner->RouteName() == "Right")
            << runner->RouteName();
    }
    // The unusable entries are taken out of the checkpoint's own list, so the route indices below
    // run from 0 to 2.
    EXPECT_EQ(level->checkpoints[0]->aiBehaviors, (std::vector<std::string>{"Left", "Forward", "Right"}));
    // If the first runner took route 2, the seven take 2, 0, 1, 2, 0, 1, 2: two whole turns and
    // one more, from whatever start was drawn.
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_EQ(taken[i], (taken[0] + static_cast<int>(i)) % 3);
}

TEST_F(RunnerSpawnerTest, AStuckRunnerLeavesAfterASecondAndIsReplacedOneToSixSecondsLater) {
    auto* level = Level(GameType::Basic, 3, 1);
    // The wall fills z 2 to 3, between the start and the footprint at z 4, so the runner walks up
    // to it and stops.
    Box("Wall", {0, 1.5f, 2.5f}, {8, 3, 1});
    int most = 0;
    // A minute of play is enough for four runners even at the slowest: the first by frame 300,
    // then for each a short walk, up to 63 frames standing and up to 362 waiting.
    auto seen = Watch(*level, 60 * 60, &most);
    EXPECT_EQ(most, 1) << "never more than the level keeps";
    std::vector<Seen> order;
    for (auto& [runner, s] : seen) order.push_back(s);
    // The map is ordered by instance id, so the records are sorted by arrival before neighbours
    // are compared.
    std::sort(order.begin(), order.end(), [](const Seen& a, const Seen& b) { return a.came < b.came; });
    ASSERT_GE(order.size(), 4u);
    // Level has already run a frame before Watch starts counting, hence the two frames of slack.
    EXPECT_GE(order[0].came, 60 - 2) << "the first arrives 1 to 5 s after the start";
    EXPECT_LE(order[0].came, 300);
    // The last runner is left out, as it may still be there and has no successor to measure
    // against.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(order[i].went, 0);
        int stood = order[i].went - order[i].stillSince;
        EXPECT_GE(stood, 60) << "standing still for just over a second";
        EXPECT_LE(stood, 63);
        int gap = order[i + 1].came - order[i].went;
        EXPECT_GE(gap, 60 - 2);
        EXPECT_LE(gap, 360 + 2);
    }
}

TEST_F(RunnerSpawnerTest, RunnersTwoCheckpointsAheadLeaveAndRunnersBehindAreMovedUpToThePlayer) {
    GameManager::startRunners = nullptr;
    auto* level = Level(GameType::Basic, 5, 2);
    // The player waits at the start: a runner passes checkpoint 1 and leaves at checkpoint 2.
    BaseAIController* ahead = RunnerSpawner::SpawnFollowStep(*level);
    // The runner is expected to be destroyed, so the test asks this reference and leaves the raw
    // pointer alone.
    Ref<BaseAIController> aheadRef(ahead);
    // 200 frames are 3.3 s, time enough to reach checkpoint 2, whose zone begins at z 19.
    Frames(200);
    EXPECT_FALSE(aheadRef) << "two checkpoints ahead of the player";
    EXPECT_TRUE(level->AIs().empty());

    // The player moves on to checkpoint 3; a runner touching checkpoint 1 is sent there.
    player->GetTransform().SetPosition({0, 0, 30});
    // The player was moved through its transform, so physics has to be told before the zones can
    // notice it.
    Physics::SyncTransforms();
    Frames(3);
    ASSERT_EQ(level->CurrCheckpointIdx(), 3);
    auto* behind = dynamic_cast<FollowStepAIController*>(RunnerSpawner::SpawnFollowStep(*level));
    ASSERT_NE(behind, nullptr);
    // This puts the runner at checkpoint 1 while the player is at 3, two behind.
    behind->GetTransform().SetPosition({2, 0, 10});
    Physics::SyncTransforms();
    Frames(10);
    Ref<FollowStepAIController> behindRef(behind);
    ASSERT_TRUE(behindRef);
    // Checkpoint 3's zone begins at z 29.
    EXPECT_GT(behind->GetTransform().Position().z, 29) << "moved up to the player's checkpoint";
    EXPECT_EQ(behind->CheckpointIndex(), 3);
}

TEST_F(RunnerSpawnerTest, NewRunnersStartAtTheNextCheckpointOnceThePlayerIsNearerToIt) {
    GameManager::startRunners = nullptr;
    auto* level = Level(GameType::Basic, 3, 2);
    struct Case {
        float playerZ;
        float spawnZ;
    };
    // The player is between checkpoints at z 0 and z 10. At 4 it is 4 m from the first and 6 m
    // from the next; at 5 the two are equal and the first is kept; at 6 the next one is nearer. No
    // frame runs in between, so the checkpoint reached stays 0 throughout.
    for (Case c : {Case{4, 0}, Case{5, 0}, Case{6, 10}}) {
        SCOPED_TRACE(c.playerZ);
        player->GetTransform().SetPosition({3, 0, c.playerZ});
        Vector3 at;
        Quaternion rotation;
        RunnerSpawner::PlaceOf(*level, at, rotation);
        EXPECT_NEAR(at.z, c.spawnZ, 1e-4f) << "strictly nearer to the next one";
    }
    // At the last checkpoint there is no next one.
    player->GetTransform().SetPosition({0, 0, 20});
    Physics::SyncTransforms();
    Frames(3);
    ASSERT_EQ(level->CurrCheckpointIdx(), 2);
    // Now 20 m past the last checkpoint, yet the place stays at that checkpoint's z of 20.
    player->GetTransform().SetPosition({0, 0, 40});
    Vector3 at;
    Quaternion rotation;
    RunnerSpawner::PlaceOf(*level, at, rotation);
    EXPECT_NEAR(at.z, 20, 1e-4f);
    BaseAIController* runner = RunnerSpawner::SpawnFollowStep(*level);
    ASSERT_NE(runner, nullptr);
    Vector3 p = runner->GetTransform().Position();
    // PlaceOf gives the exact spot; the scatter is added when the runner is made, so only the
    // runner itself needs the wider tolerance.
    EXPECT_LE(std::fabs(p.x), 1.0f) << "within a metre either way of the spot";
    EXPECT_LE(std::fabs(p.z - 20), 1.0f);
}

TEST_F(RunnerSpawnerTest, NoRunnersWithoutAIsOrInScaleAndNoJumpLevels) {
    struct Case {
        GameType type;
        int maxAI;
    };
    // Basic and Lava get no runners because their number is 0; Scale and NoJump get none although
    // theirs is 2.
    for (Case c : {Case{GameType::Basic, 0}, Case{GameType::Scale, 2}, Case{GameType::NoJump, 2},
                   Case{GameType::Lava, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* level = Level(c.type, 2, c.maxAI);
        // Ten seconds, twice the latest time at which a first runner arrives.
        Frames(600);
        EXPECT_TRUE(level->AIs().empty());
        // Each case gets a fresh fixture. The order matters: ending on SetUp leaves something for
        // the test framework's own TearDown to undo.
        TearDown();
        SetUp();
    }
}

TEST_F(RunnerSpawnerTest, ALavaLevelsRunnersAllStartAtOnceOnTheRouteAndCelebrateItsVictory) {
    auto* level = Level<BareLavaLevel>(GameType::Lava, 1, 3, {"Forward"});
    // Only the single frame inside Level has run by now.
    ASSERT_EQ(level->AIs().size(), 3u) << "all at once, no schedule";
    for (auto& ai : level->AIs()) {
        auto* runner = dynamic_cast<FollowStepAIController*>(ai.get());
        ASSERT_NE(runner, nullptr);
        EXPECT_NE(runner->footprints, nullptr) << "given the checkpoint's route at once";
    }
    // The checks follow OnFinished without a frame in between, so the celebration must not wait
    // for a delay.
    level->lavaDelay = 0;
    level->OnFinished(true);
    for (auto& ai : level->AIs()) {
        ASSERT_TRUE(ai);
        EXPECT_TRUE(ai->Motor()->LockUpdate()) << "celebrating";
    }
}

}  // namespace
