/*
 * Decides whether a rewarded video can be shown, and gives the caller the reward or the no-video
 * callback. A real show goes to MaxManager, which holds the grant built here until the network
 * reports the reward. rewardShowing and rewardLogData describe the show in progress; MaxManager
 * calls ResetRewardedState when a display fails or shortly after the video closes.
 */
#include "game/services/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/services/ads/GoogleADManager.h"
#include "game/services/ads/MaxManager.h"
#include "game/services/analytics/ADLoggerManager.h"
#include "game/services/bridge/LintelRegistry.h"
#include "game/services/remote/FirebaseManager.h"

bool AdsManager::IsTestReward() {
    return engine::Settings::GetBool(TEST_REWARD_SETTING, false);
}

// callInit makes repeated calls return at once. The second network starts from the first one's
// completion callback, so the two initialise in order.
void AdsManager::Initialize() {
    if (callInit) return;
    callInit = true;
    if (MaxManager* max = MaxManager::Instance())
        max->Initialize([] {
            if (GoogleADManager* google = GoogleADManager::Instance()) google->Initialize(nullptr);
        });
}

// Only the first network counts here; nothing waits for the second.
bool AdsManager::IsInitialized() const {
    MaxManager* max = MaxManager::Instance();
    return max && max->isInitialized;
}

bool AdsManager::IsRewardedReady() const {
    MaxManager* max = MaxManager::Instance();
    return max && max->IsRewardedAdReady();
}

void AdsManager::ShowRewarded(const std::string& rewardPlacement, std::function<void()> rewardCallback,
                              std::function<void()> onNoRewarded,
                              const std::vector<MParameter>& rewardedParameters) {
    if (IsTestReward()) {
        if (rewardCallback) rewardCallback();
        return;
    }
    ADLoggerManager* logger = ADLoggerManager::Instance();
    if (logger) logger->SendEventWithParameter(ETrackingType::AppsFlyer, "af_rewarded_call_show");
    if (!IsRewardedReady()) {
        if (onNoRewarded) onNoRewarded();
        return;
    }
    if (logger) logger->SendEventWithParameter(ETrackingType::AppsFlyer, "af_rewarded_available");
    // Data left by a show that ended without a reward is still here, so it is cleared before the
    // new placement and parameters go in.
    rewardLogData.clear();
    rewardLogData.emplace_back("why", rewardPlacement);
    for (const MParameter& p : rewardedParameters) rewardLogData.emplace_back(p.key, p.value);
    rewardShowing = true;
    if (auto* bridge = LintelRegistry::Get<ILintelViewX>()) bridge->ShowReward();
    engine::Ref<AdsManager> self(this);
    auto grant = [self, rewardCallback = std::move(rewardCallback)] {
        if (rewardCallback) rewardCallback();
        // The caller's reward comes before this check, so the player gets it even if the manager
        // is gone; only the log event needs the manager.
        if (!self) return;
        FirebaseManager::LogEvent("ads_completed", self->rewardLogData);
        self->rewardLogData.clear();
    };
    if (MaxManager* max = MaxManager::Instance()) max->ShowRewarded(rewardPlacement, grant, onNoRewarded, {});
}

void AdsManager::OfferReward(const std::string& rewardPlacement,
                             const std::vector<MParameter>& rewardedParameters) {
    if (ADLoggerManager* logger = ADLoggerManager::Instance())
        logger->SendEventWithParameter(ETrackingType::Firebase, "ads_reward_offer",
                                       MParameterExtensions::AddElements(
                                           rewardedParameters, {MParameter("placement", rewardPlacement)}));
}

// Sets the time scale to 1 whatever it was before the show.
void AdsManager::ResetRewardedState() {
    engine::Time::SetTimeScale(1);
    rewardShowing = false;
}

void AdsManager::ShowGDPRPopup() {
    engine::Log::Info("AdsManager: no consent dialog on the local network");
}
