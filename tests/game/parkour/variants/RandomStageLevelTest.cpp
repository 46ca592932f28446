// The random stage: a draw of distinct stages laid end to end, the goal at the last stage's
// target, the level driver numbering the stages' checkpoints, and what a broken stage or a short
// pool does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/variants/RandomStageLevel.h"
#include "tests/game/parkour/level/LevelContentFixture.h"

using namespace engine;

namespace {

// Writes small stage templates to disk and builds a level from them, so each test chooses how many
// stages there are and which of them lack a part.
class RandomStageTest : public hopscape_test::LevelContentTest {
protected:
    void SetUp() override {
        LevelContentTest::SetUp();
        Write("templates/TestGoal.json", R"({"name": "TestGoal", "tag": "Goal"})");
        ref->goal = "TestGoal";
        // A static hook outlives a single test, so it is cleared before each one.
        GameManager::startRunners = nullptr;
        Random::InitState(9);
    }
    // Stage k: a floor, its checkpoint one level down ("Pad/Checkpoint"), and its target at
    // (k, 1, 10 + k) from its origin; either may be left out.
    static std::vector<std::string> Pool(RandomStageTest& t, int count, int withoutCheckpoint = -1,
                                         int withoutTarget = -1) {
        std::vector<std::string> names;
        // The default of -1 for the two left-out indices matches no k, so every stage is then
        // complete.
        for (int k = 0; k < count; ++k) {
            std::string name = "Stage" + std::to_string(k);
            std::string children = R"({"name": "Floor", "transform": {"position": [0, -0.5, 5]},
                "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 12]}}]})";
            if (k != withoutCheckpoint) {
                children += R"(, {"name": "Pad", "children": [{"name": "Checkpoint", "tag": "Checkpoint",
                    "components": [{"type": "BoxCollider", "fields": {"size": [4, 3, 4], "center": [0, 1.5, 0],
                    "isTrigger": true}}, {"type": "Checkpoint"}]}]})";
            }
            if (k != withoutTarget) {
                // Every stage gets a different target: k = 3 gives (3, 1, 13). A stage laid in the
                // wrong place or order therefore shows up in the positions.
                children += R"(, {"name": "Target", "transform": {"position": [)" + std::to_string(k) +
                            ", 1, " + std::to_string(10 + k) + "]}}";
            }
            t.Write("templates/" + name + ".json",
                    R"({"name": ")" + name + R"(", "children": [)" + children + "]}");
            names.push_back(name);
        }
        return names;
    }
    RandomStageLevel* Stages(const std::vector<std::string>& pool, int max = 5) {
        // Only fills in the pool and the limit. Nothing is laid until Init runs, called by the
        // test itself or through the level driver.
        auto* level = GameObject::Create("RandomStageLevel")->AddComponent<RandomStageLevel>();
        for (const std::string& name : pool) level->stages.push_back(TemplateRef::Load(name));
        level->stageMaxNumber = max;
        return level;
    }
    static Vector3 TargetOf(const std::string& stage) {
        // Reads the number after the five letters of "Stage" and repeats the formula used in Pool,
        // so the two must change together.
        int k = std::stoi(stage.substr(5));
        return {static_cast<float>(k), 1, 10.0f + k};
    }
};

TEST_F(RandomStageTest, EachStartLaysFiveDifferentStagesFromAPoolOfEightInARandomOrder) {
    auto* level = Stages(Pool(*this, 8));
    std::set<std::vector<std::string>> orders;
    std::set<std::string> used;
    for (int run = 0; run < 40; ++run) {
        // Init adds its stages below this object, so those of the previous run are removed first,
        // with a frame for the destruction to take effect.
        for (Transform* child : level->GetTransform().Children()) Destroy(&child->GetGameObject());
        Frames(1);
        std::vector<::Checkpoint*> cps = level->Init();
        const auto& laid = level->LaidStages();
        ASSERT_EQ(laid.size(), 5u);
        ASSERT_EQ(cps.size(), 5u);
        // A set drops repeats, so five entries mean five different stages.
        EXPECT_EQ(std::set<std::string>(laid.begin(), laid.end()).size(), 5u) << "never the same stage twice";
        orders.insert(laid);
        used.insert(laid.begin(), laid.end());
    }
    // Five out of eight in order allow 8 * 7 * 6 * 5 * 4 = 6720 draws, so 40 runs seldom repeat
    // one. The bound leaves room for a few that do.
    EXPECT_GT(orders.size(), 30u) << "a new draw every start";
    EXPECT_EQ(used.size(), 8u);
}

TEST_F(RandomStageTest, APoolOfExactlyFiveUsesEveryStageOnce) {
    auto pool = Pool(*this, 5);
    auto* level = Stages(pool);
    level->Init();
    std::vector<std::string> laid = level->LaidStages();
    // Pool returns its names in ascending order, so the sorted draw equals it exactly when every
    // stage was laid once.
    std::sort(laid.begin(), laid.end());
    EXPECT_EQ(laid, pool);
}

TEST_F(RandomStageTest, EachStageStartsAtThePreviousTargetAndTheGoalStandsAtTheLast) {
    auto* level = Stages(Pool(*this, 8));
    std::vector<::Checkpoint*> cps = level->Init();
    const auto& laid = level->LaidStages();
    // The children stand in the order they were laid, with the goal last, which lets index k
    // address both roots and laid.
    std::vector<Transform*> roots = level->GetTransform().Children();
    ASSERT_EQ(roots.size(), 6u) << "five stages and the goal";
    Vector3 place;
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(laid[k]);
        // An exact comparison is possible because all the offsets are small whole numbers, which
        // floats add without rounding.
        EXPECT_TRUE(roots[k]->Position() == place) << "laid exactly on the previous target";
        EXPECT_TRUE(roots[k]->Rotation() == Quaternion::Identity());
        // The checkpoint sits under Pad, and Pad under the stage's root, hence two steps up.
        EXPECT_EQ(cps[k]->GetTransform().Parent()->Parent(), roots[k]) << "its own checkpoint, in order";
        // Targets add up along the course: Stage3 followed by Stage0 gives (3, 1, 13) and then (3,
        // 2, 23).
        place = place + TargetOf(laid[k]);
    }
    EXPECT_TRUE(roots[5]->Position() == place);
    EXPECT_EQ(roots[5]->GetGameObject().Tag(), "Goal");
}

TEST_F(RandomStageTest, ABrokenStageIsReportedByNameAndAShortPoolIsLaidOnce) {
    LogCapture log;
    // Three stages for a limit of five: Stage0 has no checkpoint and Stage1 has no target, so a
    // single Init meets all three problems.
    auto* level = Stages(Pool(*this, 3, 0, 1), 5);
    std::vector<::Checkpoint*> cps = level->Init();
    auto logged = [&](const std::string& text) {
        return std::any_of(log->entries.begin(), log->entries.end(),
                           [&](const LogEntry& e) { return e.text == text && e.level == LogLevel::Error; });
    };
    EXPECT_TRUE(logged("Stage: Stage0 no Checkpoint"));
    EXPECT_TRUE(logged("Stage: Stage1 no Target"));
    EXPECT_TRUE(logged("RandomStageLevel: the pool holds 3 stages, fewer than stageMaxNumber 5"));
    // A broken stage is reported but still laid, so only the checkpoint list comes out shorter.
    EXPECT_EQ(level->LaidStages().size(), 3u);
    EXPECT_EQ(cps.size(), 2u) << "no empty entry for the stage without a checkpoint";
    for (::Checkpoint* cp : cps) EXPECT_NE(cp, nullptr);
    // The stage after the one without a target starts where that one started.
    const auto& laid = level->LaidStages();
    std::vector<Transform*> roots = level->GetTransform().Children();
    // Stops one short of the end, because the stage after Stage1 is the one whose position is
    // compared.
    for (size_t k = 0; k + 1 < laid.size(); ++k) {
        if (laid[k] == "Stage1") {
            EXPECT_TRUE(roots[k + 1]->Position() == roots[k]->Position());
        }
    }
}

TEST_F(RandomStageTest, TheLevelNumbersTheStagesCheckpointsAndAlwaysStartsAtTheFirst) {
    // The templates are written once; each start below loads a new scene and draws again from the
    // same pool.
    auto pool = Pool(*this, 8);
    std::set<std::vector<std::string>> draws;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        // A scene builder that adds nothing and reports success, so the scene holds just what the
        // test creates.
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{"Stages", empty}});
        ASSERT_TRUE(SceneManager::LoadScene("Stages"));
        UserData::Cache().SetCurrentCheckpoint("Stages", 3);  // saved progress does not count here
        auto* stages = Stages(pool);
        auto* driver = GameObject::Create("GameManager")->AddComponent<GameManager>();
        driver->gameType = GameType::RandomStage;
        driver->randomStageLevel = stages;
        // Placed 30 units up, far from any checkpoint, so that ending near the first one proves
        // the level moved the player.
        auto* p = Player({0, 30, 0});
        Frames(2);
        ASSERT_EQ(driver->TotalCheckpoint(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(driver->checkpoints[i]->index, i);
        EXPECT_EQ(driver->CurrCheckpointIdx(), 0);
        Vector3 first = driver->checkpoints[0]->GetTransform().Position();
        EXPECT_LT((p->GetTransform().Position() - first).Magnitude(), 0.15f)
            << "the player starts at the first stage";
        draws.insert(stages->LaidStages());
    }
    // The generator is not seeded again between starts, so each start continues the sequence and
    // draws differently.
    EXPECT_EQ(draws.size(), 3u) << "a restart draws anew";
}

}  // namespace
