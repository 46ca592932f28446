// The loading overlay: it fills while the ad service starts, covers the first scene change and
// goes away eleven seconds or so into the run.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/home/LoadingManager.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

class LoadingOverlayTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::TweenManager::I().Reset();
        RewardedVideo::Reset();
        auto empty = [](engine::Scene&, std::string&) { return true; };
        engine::SceneManager::SetBuildList({{"Startup", empty}, {"Home", empty}});
        engine::SceneManager::LoadScene(0);
    }
    void TearDown() override {
        RewardedVideo::Reset();
        engine::TweenManager::I().Reset();
        RuntimeTest::TearDown();
    }
    LoadingManager* Make() {
        engine::GameObject* o = engine::GameObject::Create("LoadingOverlay");
        engine::GameObject* bar = engine::GameObject::Create("Fill", &o->GetTransform());
        auto* fill = bar->AddComponent<engine::Image>();
        fill->fillAmount = 0.6f;  // as authored; the run starts it empty
        auto* overlay = o->AddComponent<LoadingManager>();
        overlay->fillBar = fill;
        return overlay;
    }
    // Game time since the overlay started, in frames of 1/60 s.
    static void Until(float t) {
        while (engine::Time::TimeAsDouble() < t - 1e-4) Frames(1);
    }
};

}  // namespace

TEST_F(LoadingOverlayTest, FillsAQuarterWhileTheAdsStartThenTheRestAndGoesAway) {
    bool asked = false;
    double readyAt = -1;
    RewardedVideo::initialize = [&] {
        asked = true;
        readyAt = engine::Time::TimeAsDouble() + 2.0;  // a slow ad service
    };
    RewardedVideo::initialized = [&] { return readyAt >= 0 && engine::Time::TimeAsDouble() >= readyAt; };
    engine::Ref<LoadingManager> overlay(Make());
    engine::Ref<engine::Image> fill(overlay->fillBar.get());

    Until(0.9f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0) << "empty for the first second";
    EXPECT_FALSE(asked);
    Until(1.5f);
    EXPECT_TRUE(asked);
    EXPECT_NEAR(fill->fillAmount, 0.125f, 0.02f);
    Until(2.9f);
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.01f) << "the first fill holds at a quarter while the ads start";

    engine::SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_TRUE(overlay) << "the overlay covers the change to the home scene";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Home");

    // Ready at 3 s: the rest of the bar over 9 s, then one more second.
    Until(7.5f);
    EXPECT_NEAR(fill->fillAmount, 0.25f + 0.75f * 4.5f / 9.0f, 0.02f);
    Until(11.9f);
    EXPECT_NEAR(fill->fillAmount, 1.0f, 0.01f);
    EXPECT_TRUE(overlay);
    Until(13.1f);
    EXPECT_FALSE(overlay) << "gone a second after the bar is full";
}

TEST_F(LoadingOverlayTest, StaysWhileTheAdServiceNeverComesUp) {
    RewardedVideo::initialized = [] { return false; };
    engine::Ref<LoadingManager> overlay(Make());
    Until(30);
    EXPECT_TRUE(overlay);
    EXPECT_NEAR(overlay->fillBar->fillAmount, 0.25f, 1e-4f);
}
