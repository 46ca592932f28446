// The rewarded flow over the local ad network: no fill, a full view, an early close, a display
// failure, the retry delays and the test switch, as the player and the dashboards see them.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/MaxManager.h"
#include "tests/game/services/ServicesFixture.h"

using namespace services_test;

namespace {

// Counts callbacks instead of flagging them, so a reward granted twice shows as 2. Simulated time
// comes from the fixture's Seconds, and the overridden durations decide which step falls inside
// each wait.
class RewardedAdsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // A one-second video lets the tests stand on either side of its end, for example at 0.5 s
        // and again at 1.1 s.
        engine::Settings::Override("ads_video_seconds", "1");
    }
    AdsManager* Start() {
        LocalServices::Create();
        Frames(1);
        AdsManager* ads = AdsManager::Instance();
        ads->Initialize();
        RunUntil([ads] { return ads->IsInitialized(); });
        return ads;
    }
    // Initialised, and the first ad loaded (1.5 s after initialisation plus the load time).
    AdsManager* Ready() {
        AdsManager* ads = Start();
        // The extra 0.3 s covers the 0.2 s load time set in the fixture and leaves 0.1 s to spare.
        Seconds(MaxManager::FIRST_LOAD_DELAY + 0.3f);
        EXPECT_TRUE(ads->IsRewardedReady());
        return ads;
    }
    void Show(AdsManager* ads, const std::string& why, const std::string& detail) {
        ads->ShowRewarded(
            why, [this] { ++granted; }, [this] { ++noVideo; }, {MParameter("detail", detail)});
    }
    // Asked afresh at each use, because the overlay exists only while a video is on screen;
    // otherwise this is null.
    RewardedAdOverlay* Overlay() { return MaxManager::Instance()->Network()->Overlay(); }

    int granted = 0;
    int noVideo = 0;
};

}  // namespace

TEST_F(RewardedAdsTest, RetryDelaysDoubleUpToNinetySixSeconds) {
    std::vector<float> delays;
    // Attempts 0 and 1 both give 6 s, then each attempt doubles the delay: 12, 24, 48, 96. Attempt
    // 6 would come to 192 and is held at 96.
    for (int attempt = 0; attempt <= 7; ++attempt) delays.push_back(MaxManager::RetryDelay(attempt));
    EXPECT_EQ(delays, (std::vector<float>{6, 6, 12, 24, 48, 96, 96, 96}));
}

TEST_F(RewardedAdsTest, WithoutFillTheCallerHearsNoVideoAndLoadsRetryWithGrowingDelays) {
    engine::Settings::Override("ads_fill_rate", "0");
    AdsManager* ads = Start();
    MaxManager* max = MaxManager::Instance();
    // One failed load has happened by now, about 0.1 s ago. The waits below count from that
    // failure: 5.6 s is still short of the 6 s retry, and 6.4 s is past both the retry and its 0.2
    // s load. The 12 s step is bracketed the same way.
    Seconds(MaxManager::FIRST_LOAD_DELAY + 0.3f);
    EXPECT_EQ(max->rewardedRetryAttempt, 1);
    Show(ads, "SkipCheckpoint", "CourseWorld_cp3");
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(ads->RewardShowing());
    Seconds(5.5f);
    EXPECT_EQ(max->rewardedRetryAttempt, 1) << "the retry waits 6 s";
    Seconds(0.8f);
    EXPECT_EQ(max->rewardedRetryAttempt, 2);
    Seconds(11.5f);
    EXPECT_EQ(max->rewardedRetryAttempt, 2) << "then 12 s";
    Seconds(0.8f);
    EXPECT_EQ(max->rewardedRetryAttempt, 3);

    // Fill returns before the third retry, which is due 24 s after the third failure, so that
    // retry succeeds. The file therefore holds exactly three load failures: the first load and two
    // retries.
    engine::Settings::Override("ads_fill_rate", "1");
    Seconds(24.5f);
    EXPECT_EQ(max->rewardedRetryAttempt, 0) << "a successful load resets the delays";
    EXPECT_TRUE(ads->IsRewardedReady());
    std::vector<std::string> firebase = Events(AnalyticsLog::FIREBASE);
    EXPECT_EQ(std::count(firebase.begin(), firebase.end(), "ads_reward_load_fail"), 3);
    EXPECT_EQ(Event("ads_reward_load_fail")["params"]["error_code"], engine::Value("204"));
}

TEST_F(RewardedAdsTest, AFullViewPausesTheGameGrantsOnceAndReportsTheShow) {
    AdsManager* ads = Ready();
    Show(ads, "UnlockSkin", "Character9");
    ASSERT_NE(Overlay(), nullptr) << "the video is on screen";
    EXPECT_TRUE(ads->RewardShowing());
    // The game's time stands still, yet the countdown below still ends after about a second of
    // frames, so the video must not depend on scaled time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(granted, 0) << "not before the countdown ends";
    Seconds(0.6f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the reward comes while the game is still paused";
    EXPECT_EQ(Overlay()->closeLabel->text, RewardedAdOverlay::CLOSE_TEXT);
    Overlay()->Close();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(ads->RewardShowing()) << "the state resets half a second after the close";
    Seconds(0.6f);
    EXPECT_FALSE(ads->RewardShowing());
    Seconds(0.3f);
    EXPECT_TRUE(ads->IsRewardedReady()) << "a new ad was loaded after the close";
    EXPECT_EQ(granted, 1);

    // Event reads the analytics file, not memory, so a couple of frames pass first to let the last
    // events be written.
    Frames(2);
    engine::Value completed = Event("ads_completed");
    ASSERT_FALSE(completed.IsNull());
    EXPECT_EQ(completed["params"]["why"], engine::Value("UnlockSkin"));
    EXPECT_EQ(completed["params"]["detail"], engine::Value("Character9"));
    EXPECT_EQ(Event("ads_reward_show")["params"]["placement"], engine::Value("UnlockSkin"));
    engine::Value impression = Event("ad_impression");
    EXPECT_EQ(impression["params"]["ad_platform"], engine::Value("AppLovin"));
    EXPECT_EQ(impression["params"]["currency"], engine::Value("USD"));
    EXPECT_EQ(impression["params"]["value"].GetKind(), engine::Value::Kind::Float);
    // Compares the whole list, so an extra, missing or reordered event fails the test.
    EXPECT_EQ(Events(AnalyticsLog::APPSFLYER),
              (std::vector<std::string>{"af_rewarded_call_show", "af_rewarded_available",
                                        "af_rewarded_displayed", "af_rewarded_completed"}));
}

TEST_F(RewardedAdsTest, ClosingEarlyGivesNoReward) {
    AdsManager* ads = Ready();
    Show(ads, "LosePopupSkip", "CourseWorld_cp2");
    Seconds(0.4f);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->closeLabel->text, RewardedAdOverlay::SKIP_TEXT);
    Overlay()->Close();
    // Long enough to pass the point where the one-second countdown would have ended, so a reward
    // granted late would be caught too.
    Seconds(2);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Event("ads_completed").IsNull());
    EXPECT_TRUE(Event("ads_reward_complete").IsNull());
}

TEST_F(RewardedAdsTest, ADisplayFailureResetsAndReloadsAtOnceWithoutReward) {
    AdsManager* ads = Ready();
    // Set after Ready, so the ad loads normally and only its display fails; a rate of 1 makes
    // every show fail.
    engine::Settings::Override("ads_display_failure_rate", "1");
    Show(ads, "UnlockSkin", "Pet4");
    Frames(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(ads->RewardShowing()) << "reset at once";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Covers the 0.2 s load but is far below the shortest retry delay of 6 s, so an ad can only be
    // ready if the reload began at once.
    Seconds(0.3f);
    EXPECT_TRUE(ads->IsRewardedReady()) << "reloaded at once, not after a delay";
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(noVideo, 0) << "no message to the player";
    EXPECT_EQ(Event("ads_reward_show_fail")["params"]["error_code"],
              engine::Value(std::to_string(LocalAdNetwork::DISPLAY_ERROR)));
}

TEST_F(RewardedAdsTest, TheTestSwitchGrantsAtOnceWithoutEvents) {
    // Uses Start and not Ready: the first-load delay has not passed, so the reward cannot depend
    // on a loaded ad. It is checked before another frame runs, which makes the grant immediate.
    AdsManager* ads = Start();
    engine::Settings::Override("test_reward", "true");
    Show(ads, "Steal_Monster", "");
    EXPECT_EQ(granted, 1);
    // Gives any event time to reach the file; without these frames the checks for its absence
    // would prove little.
    Frames(3);
    EXPECT_TRUE(Events(AnalyticsLog::APPSFLYER).empty());
    EXPECT_TRUE(Event("ads_completed").IsNull());
}
