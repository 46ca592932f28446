// The "player", "level" and "runners" sections of the automation state dump, with and without
// a level.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/automation/AutomationDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/ValueJson.h"
#include "game/autopilot/LevelDumpSections.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "tests/game/parkour/ai/RunnerFixture.h"
#include "tests/game/parkour/control/ControllerFixture.h"

using namespace engine;

namespace {

// These tests build a small level by hand, let it run for some frames and compare the JSON
// sections of the automation dump with the live objects. Set-up clears the stored user data and
// the automation driver before installing the level sections, and Level() then supplies a floor, a
// player and a started manager with three checkpoints. Section() takes a fresh dump at each call,
// so a test has to bring the scene into the wanted state first and read afterwards. Key order is
// checked as well as values, which works because the JSON type keeps insertion order.
class AutopilotDumpTest : public hopscape_test::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ref = std::make_shared<RefData>();
        ref->Init();
        UserData::ResetCache();
        // Dropping the cache alone would leave a profile stored by an earlier test to be read
        // again, so the stored one is deleted too.
        UserData::Delete();
        // With no start hook the level brings no runners of its own, so the runners section holds
        // just those a test adds.
        GameManager::startRunners = nullptr;
        AutomationDriver::Reset();
        // The sections are installed after the driver's Reset, so they are added to a cleared
        // driver.
        InstallLevelDumpSections();
    }
    void TearDown() override {
        AutomationDriver::Reset();
        UserData::ResetCache();
        ControllerTest::TearDown();
    }
    // A started level of `type` with three checkpoints 10 m apart along +z, in scene Level_7.
    GameManager* Level(GameType type) {
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{"Level_7", empty}});
        EXPECT_TRUE(SceneManager::LoadScene("Level_7"));
        Floor();
        player = Player();
        auto* level = GameObject::Create("GameManager")->AddComponent<GameManager>();
        level->gameType = type;
        // Type and checkpoints are filled in before the first frame, so the manager starts with
        // them in place. The list index gives the position: checkpoint 1 stands at z = 10 and
        // checkpoint 2 at z = 20.
        for (int i = 0; i < 3; ++i) {
            auto* cp = GameObject::Create("Checkpoint" + std::to_string(i))->AddComponent<::Checkpoint>();
            cp->GetTransform().SetPosition({0, 0, 10.0f * i});
            level->checkpoints.emplace_back(cp);
        }
        Frames(1);
        return level;
    }
    static nlohmann::ordered_json Section(const std::string& name) {
        // Indexing a missing key yields null rather than an error, so a section that was never
        // installed shows up as a failed is_object or is_array check in the tests.
        return engine::ToJson(AutomationDriver::DumpState())[name];
    }

    std::shared_ptr<RefData> ref;
    hopscape_test::BareFigurePlayer* player = nullptr;
};

TEST_F(AutopilotDumpTest, WithoutAPlayerOrALevelBothSectionsAreEmptyObjects) {
    for (const char* name : {"player", "level"}) {
        SCOPED_TRACE(name);
        nlohmann::ordered_json section = Section(name);
        EXPECT_TRUE(section.is_object());
        EXPECT_TRUE(section.empty());
    }
}

TEST_F(AutopilotDumpTest, EveryLiveRunnerWithItsKindPlaceCheckpointAndRoute) {
    EXPECT_TRUE(Section("runners").is_array());
    EXPECT_TRUE(Section("runners").empty()) << "no level, no runners";
    RegisterAITypes();  // the routes are read from content
    GameManager* level = Level(GameType::Basic);
    // Two routes on checkpoint 1 make 0 and 1 the possible route indices for a runner sent there.
    level->checkpoints[1]->aiBehaviors = {"AIBehavior_CourseWorld_0_1", "AIBehavior_CourseWorld_0_2"};
    // The pointer argument only carries the runner type: callers pass a typed null and it is never
    // dereferenced.
    auto make = [&](auto* kind, const Vector3& at) {
        using T = std::remove_pointer_t<decltype(kind)>;
        auto* go = GameObject::Create("Runner");
        go->GetTransform().SetPosition(at);
        go->AddComponent<CharacterController>()->center = Vector3(0, 1, 0);
        go->AddComponent<CharacterMotor>();
        T* runner = go->AddComponent<T>();
        // The dump lists runners in the order they are added here, which is why the follower is
        // expected at index 0 and the colour-block runner at index 1.
        level->AIs().emplace_back(runner);
        return runner;
    };
    auto* follower = make(static_cast<hopscape_test::BareFollowStep*>(nullptr), {1, 0, 12});
    make(static_cast<hopscape_test::BareColorBlockRunner*>(nullptr), {-2, 0, 3});
    follower->NewFootprints(level->checkpoints[1].get());
    // Either route may be picked, so the index is kept here and the dump is compared with it
    // instead of a fixed number.
    int route = follower->RouteIndex();
    Frames(1);

    nlohmann::ordered_json runners = Section("runners");
    ASSERT_EQ(runners.size(), 2u);
    std::vector<std::string> keys;
    for (auto& [k, v] : runners[0].items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"kind", "name", "position", "checkpoint", "route", "footprint"}));
    EXPECT_EQ(runners[0]["kind"], "FollowStep");
    // The tolerance leaves room for what the runner moves during the frame stepped after it was
    // placed at z = 12.
    EXPECT_NEAR(runners[0]["position"][2].get<double>(), 12, 0.2);
    EXPECT_EQ(runners[0]["checkpoint"], 1);
    EXPECT_EQ(runners[0]["route"], route);
    EXPECT_TRUE(route == 0 || route == 1);
    EXPECT_EQ(runners[1]["kind"], "ColorBlock");
    EXPECT_TRUE(runners[1]["checkpoint"].is_null()) << "a colour-block runner follows no route";
    EXPECT_TRUE(runners[1]["route"].is_null());
}

TEST_F(AutopilotDumpTest, APlayerWithoutALevelHasNoCheckpointYet) {
    Floor();
    Player({1, 0, 2});
    nlohmann::ordered_json p = Section("player");
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(p["position"].size(), 3u);
    EXPECT_NEAR(p["position"][0].get<double>(), 1, 1e-3);
    EXPECT_NEAR(p["position"][2].get<double>(), 2, 1e-3);
    EXPECT_TRUE(p["checkpoint"].is_null());
    EXPECT_EQ(p["dead"], false);
    EXPECT_EQ(p["scale"], 1.0);
    EXPECT_TRUE(Section("level").empty());
}

TEST_F(AutopilotDumpTest, ARunningLevelAndItsPlayerAsTheyStand) {
    GameManager* level = Level(GameType::Scale);
    CharacterMotor* motor = player->Motor();
    // Checkpoint 1 stands at z = 10, which is the position the player section must report below.
    motor->GoToCheckpoint(*level->checkpoints[1]);
    Frames(90);
    motor->TrySetScale(2);
    motor->DieAndRespawn("Test");
    // Only one frame passes after the death, so the dump catches the player still dead, with the
    // scale of 2 still in force.
    Frames(1);

    nlohmann::ordered_json l = Section("level");
    std::vector<std::string> keys;
    for (auto& [k, v] : l.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "game_type", "running", "checkpoint_count",
                                              "current_index"}));
    EXPECT_EQ(l["scene"], "Level_7");
    EXPECT_EQ(l["game_type"], "Scale");
    EXPECT_EQ(l["running"], true);
    EXPECT_EQ(l["checkpoint_count"], 3);
    // The level's index is still 0 while the player section below reports checkpoint 1, so the two
    // values are separate and must not be derived from each other.
    EXPECT_EQ(l["current_index"], 0);

    nlohmann::ordered_json p = Section("player");
    keys.clear();
    for (auto& [k, v] : p.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "checkpoint", "dead", "scale"}));
    EXPECT_NEAR(p["position"][2].get<double>(), 10, 0.1);
    EXPECT_EQ(p["checkpoint"], 1);
    EXPECT_EQ(p["dead"], true);
    EXPECT_NEAR(p["scale"].get<double>(), 2, 1e-4);
}

}  // namespace
