#pragma once
// The rewarded format over the mediation service (here the local ad network). It keeps one ad
// loaded: the first load 1.5 s after initialisation, a new one 0.5 s after every close, at once
// after a display failure, and after 6, 12, 24, 48, then 96 s after failed loads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/services/ads/BaseAds.h"
#include "game/services/ads/LocalAdNetwork.h"

class MaxManager : public BaseAds {
public:
    static constexpr float FIRST_LOAD_DELAY = 1.5f;  // seconds after initialisation
    static constexpr float RELOAD_AFTER_CLOSE = 0.5f;
    static constexpr float RETRY_BASE = 6;
    static constexpr int RETRY_MAX_DOUBLINGS = 5;

    // Seconds before the load after failed attempt `attempt` (1 for the first failure).
    static float RetryDelay(int attempt);

    // The instance in the loaded scenes; null with the singleton warning when there is none.
    static MaxManager* Instance();

    void Initialize(std::function<void()> onInitializeDone) override;
    void OnInitializeDone() override;
    void InitRewarded() override;
    void LoadRewarded() override;
    void ShowRewarded(const std::string& placement, std::function<void()> callback,
                      std::function<void()> onNoRewarded, const std::vector<MParameter>& parameters) override;
    bool IsRewardedAdReady() const override;
    void OnRewardedOffer(const std::string& placement) override;

    void OnRewardedLoadedEvent(const AdInfo& info);
    void OnRewardedLoadFailedEvent(int errorCode);
    void OnRewardedDisplayedEvent();
    void OnRewardedDisplayFailedEvent(int errorCode);
    void OnRewardedClickedEvent();
    void OnRewardedHiddenEvent();
    void OnAdReceivedRewardEvent();

    // The rewarded unit of the ad settings (empty when MAX is switched off there).
    std::string RewardedUnit() const;
    LocalAdNetwork* Network();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence After(float seconds, std::function<void()> action);

    static inline engine::Ref<MaxManager> instance;
    engine::Ref<LocalAdNetwork> network;
};
