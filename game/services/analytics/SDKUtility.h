#pragma once
// Passes the attribution start-up and conversion data on to the ad bridge, and answers whether
// the install came through an ad campaign.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SDKUtility : public engine::Component {
public:
    // The instance; a new object "SDKUtility" that survives scene changes when there is none.
    static SDKUtility* Instance();

    bool IsNonOrganicUser() const;
    bool HaveGDPR() const;
    bool HaveATT() const { return false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetForTesting() { instance.reset(); }

private:
    static inline engine::Ref<SDKUtility> instance;
};

namespace SDKUtils {
// Portrait or portrait upside down.
bool IsPortrait();
}  // namespace SDKUtils

// The one-component alternative to MAppsFlyerApp with SDKUtility: it starts the attribution
// service itself and gives the conversion data straight to the bridge.
class AppsFlyerObjectScriptExtension : public engine::Component {
public:
    std::string devKey;
    std::string appID;

    void Start() override;
};

// Sends an attribution event without values.
namespace HandleAppsflyer {
void SendEvent(const std::string& eventName);
}
