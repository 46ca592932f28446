#pragma once
// The second ad network, initialised after the first. It serves only formats this game does not
// show, so it takes no part in the rewarded path.
#include "engine/core/Object.h"
#include "game/services/ads/BaseAds.h"

class GoogleADManager : public BaseAds {
public:
    static GoogleADManager* Instance();

    void Initialize(std::function<void()> onInitializeDone) override;
    void ShowRewarded(const std::string&, std::function<void()>, std::function<void()> onNoRewarded,
                      const std::vector<MParameter>&) override;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GoogleADManager> instance;
};
