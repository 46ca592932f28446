#pragma once
// The game's rewarded-video policy: a show runs the caller's callback only when the network
// reports the reward, with the game paused while the video plays; without a loaded video the
// caller's no-video callback runs. Under the setting test_reward the reward comes at once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "game/lib/core/ServiceSingleton.h"
#include "game/services/analytics/MParameter.h"

class AdsManager : public service_base::Singleton<AdsManager> {
public:
    static constexpr const char* TEST_REWARD_SETTING = "test_reward";

    std::vector<std::pair<std::string, engine::Value>> rewardLogData;
    bool rewardShowing = false;
    std::string rewardNetworkName;
    bool callInit = false;

    // The test switch: the reward without an ad and without events.
    static bool IsTestReward();

    void Initialize();
    bool IsInitialized() const;
    void ShowRewarded(const std::string& rewardPlacement, std::function<void()> rewardCallback,
                      std::function<void()> onNoRewarded, const std::vector<MParameter>& rewardedParameters);
    bool IsRewardedReady() const;
    void OfferReward(const std::string& rewardPlacement, const std::vector<MParameter>& rewardedParameters);
    void ResetRewardedState();
    bool RewardShowing() const { return rewardShowing; }
    void SetRewardShowing(bool value) { rewardShowing = value; }
    const std::string& RewardNetworkName() const { return rewardNetworkName; }
    // The local network knows no consent regions.
    bool IsUserInGdprRegion() const { return false; }
    void ShowGDPRPopup();
};
