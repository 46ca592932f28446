// The shell's small parts: the forced-update check, the rewarded-video helper and the
// developer console's commands.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/services/ads/AdsManager.h"

#include <memory>
#include <string>

#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/app/CheatScript.h"
#include "game/app/ForceUpdateChecker.h"
#include "game/app/GameUtility.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/profile/ForceUpdatePopup.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

// These tests drive the shell's helpers through process-wide state: remote value hooks, settings
// overrides, the scene list and the cached user profile. Because that state outlives a single
// test, set-up resets the remote values and rewarded video and loads an empty first scene, and
// tear-down clears them again together with the overrides. Each test then installs the hooks or
// objects it needs, steps frames where the component works over time, and reads the result from
// the scene, a callback counter or the profile.
class ShellParts : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RemoteValues::Reset();
        RewardedVideo::Reset();
        auto empty = [](engine::Scene&, std::string&) { return true; };
        // Both scene builders add nothing and report success, so loading index 0 or 1 gives an
        // empty scene and each object in it comes from the test itself.
        engine::SceneManager::SetBuildList({{"Startup", empty}, {"Home", empty}});
        engine::SceneManager::LoadScene(0);
    }
    void TearDown() override {
        // An override left in place, such as test_reward, would carry over into the next test.
        engine::Settings::ClearOverrides();
        RemoteValues::Reset();
        RewardedVideo::Reset();
        RuntimeTest::TearDown();
    }
};

}  // namespace

TEST_F(ShellParts, TheForcedUpdateWaitsForTheFetchAndForAPopupManagerThenGoes) {
    bool fetched = false;
    bool force = true;
    // The hooks capture the locals by reference, so setting fetched to true later changes what the
    // checker sees without installing a new hook. They must not be called once the test body has
    // returned.
    RemoteValues::fetchCompleted = [&] { return fetched; };
    RemoteValues::getBool = [&](const std::string& key, bool fallback) {
        return key == ForceUpdateChecker::FORCE_UPDATE_KEY ? force : fallback;
    };
    // The Ref serves as a liveness probe: it tests false once the component is destroyed, which is
    // how the test sees that the checker has finished. A raw pointer would stay non-null.
    engine::Ref<ForceUpdateChecker> checker(
        engine::GameObject::Create("ForceUpdateChecker")->AddComponent<ForceUpdateChecker>());
    Frames(120);
    ASSERT_TRUE(checker) << "waits for the remote values";
    fetched = true;
    Frames(150);
    ASSERT_TRUE(checker) << "no popup manager yet: it looks again every second";

    // The home scene brings a popup manager listing the popup.
    engine::SceneManager::LoadScene(1);
    Frames(1);
    ASSERT_TRUE(checker) << "it survives the scene change";
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* manager = canvas->AddComponent<PopupManager>();
    engine::GameObject* popupObject = engine::GameObject::Create("ForceUpdatePopup", &canvas->GetTransform());
    // Root is inactive before the popup component is added, so nothing is showing until the
    // checker acts.
    engine::GameObject::Create("Root", &popupObject->GetTransform())->SetActive(false);
    auto* popup = popupObject->AddComponent<ForceUpdatePopup>();
    manager->popups.push_back({popup, {}});
    // The wait has to span at least one of the checker's once-a-second looks, counted from the
    // moment the popup is listed.
    Frames(65);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(checker) << "its work is done";
}

TEST_F(ShellParts, WithTheSwitchOffTheForcedUpdateNeverShows) {
    engine::Ref<ForceUpdateChecker> checker(
        engine::GameObject::Create("ForceUpdateChecker")->AddComponent<ForceUpdateChecker>());
    // No hooks are installed here, so the checker works from the values left by Reset. It has to
    // remove itself within three frames, with no popup manager in the scene.
    Frames(3);
    EXPECT_FALSE(checker);
}

TEST_F(ShellParts, TheRewardHelperIsMadeOnFirstUseOnceAndPassesTheDetailOn) {
    GameUtility* made = GameUtility::I();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "GameUtility");
    EXPECT_EQ(GameUtility::I(), made);
    // A copy added by hand has to be gone after one frame. The calls further down still go through
    // the first instance, so that is the one that must survive.
    engine::GameObject::Create("Second")->AddComponent<GameUtility>();
    Frames(1);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<GameUtility>().size(), 1u);

    // The helper hands the show to the ads manager: under test_reward the reward comes at once,
    // without a loaded video it does not come at all.
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    int rewarded = 0;
    engine::Settings::Override("test_reward", "true");
    made->ShowRewardedAd([&] { ++rewarded; }, "UnlockSkin", {{"level", "3"}, {"detail", "Pet4"}});
    EXPECT_EQ(rewarded, 1);
    // The same helper and manager are used for both calls, so the setting has to be read at each
    // show. The counter staying at 1 means the second callback did not run.
    engine::Settings::Override("test_reward", "false");
    made->ShowRewardedAd([&] { ++rewarded; }, "UnlockSkin", {{"detail", "Pet4"}});
    EXPECT_EQ(rewarded, 1);
}

TEST_F(ShellParts, TheCheckpointCommandTargetsLevelsByNameIgnoringCase) {
    auto ref = std::make_shared<RefData>();
    ref->levels = {{"CourseWorld", 84}, {"LavaFloe", 1}};
    ref->Init();
    UserData::ResetCache();
    struct Case {
        std::string scene;
        std::string level;  // the level whose checkpoint changes; empty: none
    };
    // An empty name, "m" and "MAIN" all lead to CourseWorld, "lavafloe" differs from the listed
    // name only in case, and "Nowhere" matches nothing, so both levels must then read 0.
    for (const Case& c : {Case{"", "CourseWorld"}, Case{"m", "CourseWorld"}, Case{"MAIN", "CourseWorld"},
                          Case{"lavafloe", "LavaFloe"}, Case{"Nowhere", ""}}) {
        SCOPED_TRACE(c.scene);
        // Emptying the levels in each round brings both checkpoints back to 0, so a 12 can only
        // come from this round's command and not from the one before.
        UserData::Cache().levels.clear();
        UserData::Cache().Save();  // the command reads the stored profile
        std::string answer = CheatScript::SetCheckpoint(12, c.scene);
        const UserData& user = UserData::Cache();
        EXPECT_EQ(user.GetCurrentCheckpoint("CourseWorld"), c.level == "CourseWorld" ? 12 : 0) << answer;
        EXPECT_EQ(user.GetCurrentCheckpoint("LavaFloe"), c.level == "LavaFloe" ? 12 : 0) << answer;
    }
    UserData::ResetCache();
}

TEST_F(ShellParts, TheConsoleKnowsTheThreeCommands) {
    CheatScript::Register();
    for (const char* name : {"cp", "fps", "ui"})
        EXPECT_NE(engine::Console::Commands().Find(name), nullptr) << name;
    EXPECT_EQ(engine::Console::Commands().Find("ui")->description,
              "Show or Hide UI, 0-base, 1-control, 2-text");
    EXPECT_EQ(engine::Console::Commands().Find("cp")->description, "Set Checkpoint");
    engine::Console::Execute("fps 45");
    EXPECT_EQ(engine::Time::TargetFrameRate(), 45);
    engine::Console::Execute("ui 1");  // no HUD in this scene: answered, nothing breaks
    // The frame rate is static state changed by the fps command above, so it is set back by hand
    // for whatever runs next.
    engine::Time::SetTargetFrameRate(60);
}
