/*
 * Runs the rewarded ad cycle: initialise the network, load, show, grant, then load again.
 * Initialize starts the network, whose completion installs the event handlers and schedules the
 * first load; from then on the handlers drive the cycle. ShowRewarded stores the callback,
 * placement and parameters of the current show, which the handlers read for the grant and for
 * analytics. The handlers also pause and resume the game and keep AdsManager and the bridge
 * informed.
 */
#include "game/services/ads/MaxManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/ADLoggerManager.h"
#include "game/services/bridge/LintelRegistry.h"

namespace {

void Firebase(const std::string& name, const std::vector<MParameter>& parameters) {
    if (ADLoggerManager* logger = ADLoggerManager::Instance())
        logger->SendEventWithParameter(ETrackingType::Firebase, name, parameters);
}

void AppsFlyer(const std::string& name) {
    if (ADLoggerManager* logger = ADLoggerManager::Instance())
        logger->SendEventWithParameter(ETrackingType::AppsFlyer, name);
}

}  // namespace

// Doubles from 6 s and levels off: attempt 1 gives 6 * 1 = 6, attempt 3 gives 6 * 4 = 24, and
// attempt 9 is capped to 5, giving 6 * 16 = 96. The lower bound keeps the shift from going
// negative, so attempt 0 also gives 6.
float MaxManager::RetryDelay(int attempt) {
    int doublings = std::min(std::max(attempt, 1), RETRY_MAX_DOUBLINGS) - 1;
    return RETRY_BASE * static_cast<float>(1 << doublings);
}

// Searches the scene only while no instance is held, so it also works before Awake has run.
MaxManager* MaxManager::Instance() {
    if (!instance) {
        instance = engine::FindObjectOfType<MaxManager>();
        if (!instance) {
            engine::Log::Warning("[SINGLETON] The class " + engine::FullTypeName<MaxManager>() +
                                 " could not be found in the scene!");
            return nullptr;
        }
    }
    return instance.get();
}

void MaxManager::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(&GetGameObject());
    } else if (instance.get() != this) {
        engine::Log::Warning("[SINGLETON] There is more than one instance of class " +
                             engine::FullTypeName<MaxManager>() + " in the scene!");
        // The whole game object goes, not just this component; OnDestroy then leaves the surviving
        // instance registered.
        engine::Destroy(&GetGameObject());
    }
}

void MaxManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Uses a network component already on this object, or adds one, so callers need no null check of
// their own.
LocalAdNetwork* MaxManager::Network() {
    if (!network) {
        network = GetGameObject().GetComponent<LocalAdNetwork>();
        if (!network) network = GetGameObject().AddComponent<LocalAdNetwork>();
    }
    return network.get();
}

// An empty id switches the format off quietly: LoadRewarded asks for nothing and IsRewardedAdReady
// stays false.
std::string MaxManager::RewardedUnit() const {
    return adSetting ? adSetting->MaxRewardedId() : "";
}

// Waits in real time, because the time scale is 0 while a video plays. The action is held by value
// so that it outlives the caller.
engine::Sequence MaxManager::After(float seconds, std::function<void()> action) {
    co_await engine::WaitSeconds(seconds, true);
    action();
}

void MaxManager::Initialize(std::function<void()> onInitializeDone) {
    engine::Log::Info("OnAdReceivedRewardEvent: ->>> Initialize");
    // Start also loads the settings, but Initialize may be called before it has run.
    if (!adSetting) adSetting = engine::Assets::Load<AdSettings>(AdSettings::ASSET_NAME);
    engine::Ref<MaxManager> self(this);
    Network()->InitializeSdk([self, onInitializeDone] {
        if (!self) return;
        if (self->adSetting && self->adSetting->EnableMediationDebugger)
            engine::Log::Info("MaxManager: the local network has no mediation debugger");
        // Set before both completion steps, so code run from them already sees the network as
        // initialised.
        self->isInitialized = true;
        self->OnInitializeDone();
        if (onInitializeDone) onInitializeDone();
    });
}

void MaxManager::OnInitializeDone() {
    InitRewarded();
}

// Fills in the listener before the first load is scheduled, so no load result is missed. Each
// handler holds a Ref and checks it, since the network may report after this component is gone.
void MaxManager::InitRewarded() {
    LocalAdNetwork::RewardedListener& events = Network()->rewarded;
    engine::Ref<MaxManager> self(this);
    events.onLoaded = [self](const AdInfo& info) {
        if (self) self->OnRewardedLoadedEvent(info);
    };
    events.onLoadFailed = [self](int code) {
        if (self) self->OnRewardedLoadFailedEvent(code);
    };
    events.onDisplayed = [self](const AdInfo&) {
        if (self) self->OnRewardedDisplayedEvent();
    };
    events.onDisplayFailed = [self](int code) {
        if (self) self->OnRewardedDisplayFailedEvent(code);
    };
    events.onClicked = [self] {
        if (self) self->OnRewardedClickedEvent();
    };
    events.onHidden = [self] {
        if (self) self->OnRewardedHiddenEvent();
    };
    events.onReward = [self] {
        if (self) self->OnAdReceivedRewardEvent();
    };
    events.onRevenuePaid = [self](const AdInfo& info) {
        if (self)
            self->OnAdRevenuePaidEvent(EMediationType::ApplovinMax, info.networkName, info.adUnitIdentifier,
                                       info.adFormat, info.revenue, "USD", EADType::Reward);
    };
    StartSequence(After(FIRST_LOAD_DELAY, [self] {
        if (self) self->LoadRewarded();
    }));
}

// May be called from several timers and handlers without harm: the network ignores a request while
// it is loading or already holds an ad.
void MaxManager::LoadRewarded() {
    std::string unit = RewardedUnit();
    if (!unit.empty()) Network()->LoadRewardedAd(unit);
}

// Reads the member instead of calling Network(), as a const query must not add a component; before
// initialisation the answer is simply false.
bool MaxManager::IsRewardedAdReady() const {
    return network && network->IsRewardedAdReady(RewardedUnit());
}

void MaxManager::ShowRewarded(const std::string& placement, std::function<void()> callback,
                              std::function<void()>, const std::vector<MParameter>& parameters) {
    // The show's data must be stored before the network is called, because a not-ready failure is
    // reported during that call and its handler reads the placement and parameters.
    rewardCallback = std::move(callback);
    rewardPlacement = placement;
    rewardedParameters = parameters;
    Network()->ShowRewardedAd(RewardedUnit());
}

void MaxManager::OnRewardedOffer(const std::string& placement) {
    BaseAds::OnRewardedOffer(placement);
}

void MaxManager::OnRewardedLoadedEvent(const AdInfo& info) {
    if (AdsManager* ads = AdsManager::Instance()) ads->rewardNetworkName = info.networkName;
    // A successful load ends the run of failures, so the next failure waits 6 s again.
    rewardedRetryAttempt = 0;
}

void MaxManager::OnRewardedLoadFailedEvent(int errorCode) {
    // Counted before the delay is computed, since RetryDelay expects 1 for the first failure; a
    // second failure in a row waits 12 s.
    ++rewardedRetryAttempt;
    engine::Ref<MaxManager> self(this);
    StartSequence(After(RetryDelay(rewardedRetryAttempt), [self] {
        if (self) self->LoadRewarded();
    }));
    Firebase("ads_reward_load_fail",
             MParameterExtensions::AddElements(PlacementParameters(), {MParameter("error_code", errorCode)}));
    AppsFlyer("af_rewarded_load_fail");
}

void MaxManager::OnRewardedDisplayedEvent() {
    Firebase("ads_reward_show", PlacementParameters());
    AppsFlyer("af_rewarded_displayed");
    // Stops scaled game time for the length of the video; the overlay and the load timers run on
    // unscaled time and go on.
    engine::Time::SetTimeScale(0);
}

void MaxManager::OnRewardedDisplayFailedEvent(int errorCode) {
    if (auto* bridge = LintelRegistry::Get<ILintelViewX>()) bridge->OnRewardAdDisplayFailedEvent();
    // Clears the showing flag and restores the time scale first, so the game is running again
    // before the next load is requested.
    if (AdsManager* ads = AdsManager::Instance()) ads->ResetRewardedState();
    LoadRewarded();
    Firebase("ads_reward_show_fail",
             MParameterExtensions::AddElements(PlacementParameters(), {MParameter("error_code", errorCode)}));
}

void MaxManager::OnRewardedClickedEvent() {
    Firebase("ads_reward_click", PlacementParameters());
}

// The game resumes at once, but the showing flag stays set until the delayed reset. With a close
// at 10.0 s, time runs from 10.0 while RewardShowing() turns false and the load is requested at
// 10.5.
void MaxManager::OnRewardedHiddenEvent() {
    engine::Time::SetTimeScale(1);
    if (auto* bridge = LintelRegistry::Get<ILintelViewX>()) bridge->OnRewardAdHiddenEvent();
    engine::Ref<MaxManager> self(this);
    StartSequence(After(RELOAD_AFTER_CLOSE, [self] {
        if (AdsManager* ads = AdsManager::Instance()) ads->ResetRewardedState();
        if (self) self->LoadRewarded();
    }));
}

// Comes when the countdown ends, with the overlay still open, so the grant runs before the hidden
// event.
void MaxManager::OnAdReceivedRewardEvent() {
    Firebase("ads_reward_complete", PlacementParameters());
    AppsFlyer("af_rewarded_completed");
    // The grant runs once per show, even if the network reported the reward twice.
    std::function<void()> grant = std::move(rewardCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for a
    // repeated report to find nothing.
    rewardCallback = nullptr;
    if (grant) grant();
}
