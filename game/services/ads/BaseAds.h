#pragma once
// What every ad network wrapper shares: the ad settings, the rewarded state of the show in
// progress, and the revenue hand-off to the analytics layer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/analytics/MParameter.h"
#include "game/services/remote/AdSettings.h"

class BaseAds : public engine::Component {
public:
    std::shared_ptr<const AdSettings> adSetting;
    int rewardedRetryAttempt = 0;
    std::vector<MParameter> rewardedParameters;
    std::function<void()> rewardCallback;
    std::string rewardPlacement;
    bool isInitialized = false;

    virtual void Initialize(std::function<void()> onInitializeDone) = 0;
    virtual void OnInitializeDone() {}
    virtual void InitRewarded() {}
    virtual void LoadRewarded() {}
    virtual void ShowRewarded(const std::string& placement, std::function<void()> callback,
                              std::function<void()> onNoRewarded,
                              const std::vector<MParameter>& parameters) = 0;
    virtual bool IsRewardedAdReady() const { return false; }
    virtual void OnRewardedOffer(const std::string& placement);

    // One paid impression, to both dashboards.
    void OnAdRevenuePaidEvent(EMediationType mediationType, const std::string& networkName,
                              const std::string& adUnitIdentifier, const std::string& adFormat,
                              double revenue, const std::string& currency, EADType adType);

    void Start() override;

protected:
    // The stored parameters with the placement of the show.
    std::vector<MParameter> PlacementParameters() const;
};
