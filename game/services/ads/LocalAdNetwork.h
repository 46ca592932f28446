#pragma once
// The local ad network behind MaxManager: it behaves like a mediation service for the rewarded
// format, failure modes included, with its settings:
//   ads_init_seconds          time the service takes to initialise (0.5)
//   ads_load_seconds          time a load takes (1.0)
//   ads_fill_rate             share of loads that get an ad, 0..1 (1)
//   ads_display_failure_rate  share of shows that fail to display, 0..1 (0)
//   ads_network_name          the network named in loads and revenue ("HopscapeLocal")
//   ads_video_seconds         the video's countdown before the reward (5)
//   ads_revenue               revenue of one impression, USD (0.012)
// Its events reach the listener on the main thread, as the real service is told to deliver
// them. Times are real time: loads go on while the game is paused.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/ads/RewardedAdOverlay.h"

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat = "REWARDED";
    std::string networkName;
    double revenue = 0;
};

class LocalAdNetwork : public engine::Component {
public:
    static constexpr int NO_FILL_ERROR = 204;
    static constexpr int DISPLAY_ERROR = -23;
    static constexpr int NOT_READY_ERROR = -24;

    struct RewardedListener {
        std::function<void(const AdInfo&)> onLoaded;
        std::function<void(int errorCode)> onLoadFailed;
        std::function<void(const AdInfo&)> onDisplayed;
        std::function<void(int errorCode)> onDisplayFailed;
        std::function<void()> onClicked;
        std::function<void()> onHidden;
        std::function<void()> onReward;
        std::function<void(const AdInfo&)> onRevenuePaid;
    } rewarded;

    void InitializeSdk(std::function<void()> onInitialized);
    bool IsInitialized() const { return initialized; }
    // Nothing while a load runs or an ad waits.
    void LoadRewardedAd(const std::string& adUnitIdentifier);
    bool IsRewardedAdReady(const std::string& adUnitIdentifier) const;
    void ShowRewardedAd(const std::string& adUnitIdentifier);

    // The video on screen; null when none shows.
    RewardedAdOverlay* Overlay() const { return overlay.get(); }

    static float Setting(const char* key, float fallback);

private:
    engine::Sequence Initialize(std::function<void()> onInitialized);
    engine::Sequence Load(std::string adUnitIdentifier);
    engine::Sequence FailDisplay();

    bool initialized = false;
    bool loading = false;
    bool ready = false;
    AdInfo loaded;
    engine::Ref<RewardedAdOverlay> overlay;
};
