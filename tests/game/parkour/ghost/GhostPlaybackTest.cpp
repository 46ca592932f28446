// The ghost and the death replay in a real level with a real player: a run to the goal is
// recorded and the next run's ghost stands where it stood at the same moments; a death replays
// its last seconds without moving the respawn by a single frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/parkour/ghost/DeathReplay.h"
#include "game/parkour/ghost/GhostDirector.h"
#include "game/parkour/ghost/GhostFile.h"
#include "game/parkour/ghost/GhostPuppet.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/skins/SkinTypes.h"
#include "tests/game/parkour/control/ControllerFixture.h"

using engine::Vector3;

namespace {

constexpr const char* SCENE = "Level_5";

class GhostPlaybackTest : public hopscape_test::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ForgetGhosts();
        engine::RegisterEngineTypes();
        RegisterSkinTypes();
        // The game's own skins, so the ghost wears a real figure.
        engine::ContentLibrary::SetDefault(nullptr);
        ref = RefData::LoadAsset(RefData::AssetPath());
        ref->Init();
        UserData::ResetCache();
        UserData::Delete();
        GameManager::startRunners = nullptr;
        GameManager::onStarted = [](GameManager& level) { GhostDirector::Attach(level); };
        SettingData::SetGhostEnable(true);
        SettingData::SetDeathReplayEnable(false);
    }
    void TearDown() override {
        SettingData::SetGhostEnable(false);
        SettingData::SetDeathReplayEnable(false);
        GameManager::onStarted = nullptr;
        UserData::ResetCache();
        ControllerTest::TearDown();
        ForgetGhosts();
    }
    static void ForgetGhosts() {
        std::filesystem::remove_all(engine::Paths::PersistentDataPath() + "/" + GhostFile::FOLDER);
    }

    // A level of three checkpoints 10 m apart along +z with the player at the first, started.
    GameManager* Level() {
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine::SceneManager::SetBuildList({{SCENE, empty}});
        EXPECT_TRUE(engine::SceneManager::LoadScene(SCENE));
        Floor();
        player = Player();
        auto* driver = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        driver->gameType = GameType::Basic;
        driver->maxAINumber = 0;
        for (int i = 0; i < 3; ++i) {
            auto* cp =
                engine::GameObject::Create("Checkpoint" + std::to_string(i))->AddComponent<::Checkpoint>();
            cp->GetTransform().SetPosition({0, 0, 10.0f * i});
            driver->checkpoints.emplace_back(cp);
        }
        Frames(2);
        return driver;
    }
    static GhostDirector* Director(GameManager* level) {
        return level->GetGameObject().GetComponent<GhostDirector>();
    }
    // Walks forward, then to the right (a bend the ghost must follow), for `frames` frames.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            float side = i > frames / 2 ? 0.7f : 0.0f;
            PushStick(side, 1);
            Frames(1);
        }
        PushStick(0, 0);
    }

    std::shared_ptr<RefData> ref;
    hopscape_test::BareFigurePlayer* player = nullptr;
};

TEST_F(GhostPlaybackTest, TheNextRunsGhostStandsWhereTheRecordedRunStoodAtTheSameMoments) {
    GameManager* first = Level();
    GhostDirector* recorder = Director(first);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->Puppet(), nullptr) << "no ghost before any finished run";
    Walk(150);
    first->OnFinished(false);
    Frames(1);
    std::vector<GhostSample> recorded = recorder->Recording().samples;
    ASSERT_GE(recorded.size(), 20u);
    ASSERT_GT((recorded.back().position - recorded.front().position).Magnitude(), 5.0f) << "the player moved";
    GhostFile::FinishSaves();  // written on the ghost writer's thread
    ASSERT_TRUE(GhostFile::Load(SCENE)) << "the finished run was kept";

    // The next try: the player stands still; the ghost runs the recorded path.
    GameManager* second = Level();
    GhostDirector* director = Director(second);
    ASSERT_NE(director, nullptr);
    GhostPuppet* puppet = director->Puppet();
    ASSERT_NE(puppet, nullptr);
    EXPECT_TRUE(puppet->GetGameObject().GetComponentsInChildren<engine::Collider>(true).empty())
        << "the ghost can touch nothing";
    int compared = 0;
    for (int frame = 0; frame < 170; ++frame) {
        Frames(1);
        EXPECT_NEAR(director->GhostClock(), director->RunTime(), 1e-4f) << "the ghost keeps the run's clock";
        for (const GhostSample& s : recorded) {
            if (std::fabs(s.time - director->GhostClock()) > 1e-4f) continue;
            Vector3 at = puppet->GetTransform().Position();
            EXPECT_LT((at - s.position).Magnitude(), 0.01f) << "at " << s.time << " s";
            ++compared;
        }
    }
    EXPECT_GE(compared, 15) << "sampled moments were compared";

    // It is drawn: a see-through figure over the level, the label with the name over it.
    int renderers = 0;
    static const int FADE = engine::MaterialPropertyBlock::PropertyToID(engine::PROPERTY_FADE);
    for (engine::MeshRenderer* r : puppet->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        ++renderers;
        engine::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        EXPECT_LT(block.GetFloat(FADE), 1.0f);
        EXPECT_GT(block.GetFloat(FADE), 0.0f);
    }
    EXPECT_GT(renderers, 5) << "the figure's parts are live";
    Vector3 feet = puppet->GetTransform().Position();
    EXPECT_LT((feet - recorded.back().position).Magnitude(), 0.01f) << "a finished ghost waits at the goal";
}

TEST_F(GhostPlaybackTest, ADeathReplaysItsLastThreeSecondsAndTheRespawnComesAtTheSameFrame) {
    struct Result {
        int deadFrames = -1;     // frames from the death until the character stands again
        int controlFrames = -1;  // frames until the controls are back
        bool replayed = false;
        float span = 0;
        std::string cause;
    };
    auto play = [&](bool replays) {
        SettingData::SetDeathReplayEnable(replays);
        GameManager* level = Level();
        // Five seconds, more than the replay keeps, out and back so the floor never ends.
        for (int i = 0; i < 300; ++i) {
            PushStick(0, i < 150 ? 1.0f : -1.0f);
            Frames(1);
        }
        PushStick(0, 0);
        auto* replay = player->GetComponent<DeathReplay>();
        EXPECT_NE(replay, nullptr);
        Result r;
        if (!replay) return r;
        player->Motor()->DieAndRespawn("FallTooFar");
        for (int frame = 1; frame <= 600 && r.controlFrames < 0; ++frame) {
            Frames(1);
            if (replay->Playing()) {
                r.replayed = true;
                r.span = replay->Replayed().back().time - replay->Replayed().front().time;
                r.cause = replay->Cause();
            }
            if (r.deadFrames < 0 && !player->Motor()->IsDead()) r.deadFrames = frame;
            if (!player->Motor()->IsDead() && !player->Motor()->LockUpdate()) r.controlFrames = frame;
        }
        EXPECT_TRUE(level->IsRunning());
        return r;
    };
    Result off = play(false);
    Result on = play(true);
    EXPECT_FALSE(off.replayed);
    EXPECT_TRUE(on.replayed);
    EXPECT_NEAR(on.span, DeathReplay::WINDOW, 0.05f) << "the last three seconds, no more";
    EXPECT_EQ(on.cause, DeathReplay::FELL_TOO_FAR);
    ASSERT_GT(off.deadFrames, 0);
    ASSERT_GT(off.controlFrames, 0);
    EXPECT_EQ(on.deadFrames, off.deadFrames) << "the respawn waits for nothing";
    EXPECT_EQ(on.controlFrames, off.controlFrames);
}

}  // namespace
