/*
 * Carries attribution news from the AppsFlyer side to the ad bridge, and answers questions about
 * the install by asking the bridge or the ads manager. SDKUtility subscribes to MAppsFlyerApp's
 * events and forwards them, while AppsFlyerObjectScriptExtension drives LocalAttribution itself
 * and parses the conversion JSON before forwarding it. Both look the bridge up at the moment of
 * each call and keep no pointer to it.
 */
#include "game/services/analytics/SDKUtility.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/lib/web/Json.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/LocalAttribution.h"
#include "game/services/analytics/MAppsFlyerApp.h"
#include "game/services/bridge/LintelRegistry.h"

SDKUtility* SDKUtility::Instance() {
    if (!instance) {
        instance = engine::FindObjectOfType<SDKUtility>();
        if (!instance) {
            engine::GameObject* holder = engine::GameObject::Create("SDKUtility");
            engine::DontDestroyOnLoad(holder);
            instance = holder->AddComponent<SDKUtility>();
        }
    }
    return instance.get();
}

void SDKUtility::Awake() {
    // A second copy removes its whole game object, so the instance that was there first stays in
    // charge.
    if (instance && instance.get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void SDKUtility::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the surviving instance.
    if (instance.get() == this) instance.reset();
}

void SDKUtility::Start() {
    MAppsFlyerApp* app = MAppsFlyerApp::Instance();
    if (!app) return;
    // Looking the bridge up inside the callback means that one registered after this subscription
    // still gets the call.
    app->EventOnBeforeStart.push_back([] {
        if (auto* bridge = LintelRegistry::Get<ILintelViewAppsFlyerObject>()) bridge->BeforeStartSdk();
    });
    app->EventOnConversionDataSuccess.push_back([](const engine::Value::Object& data) {
        if (auto* bridge = LintelRegistry::Get<ILintelViewAppsFlyerObject>())
            bridge->OnConversionDataSuccess(data);
    });
}

bool SDKUtility::IsNonOrganicUser() const {
    auto* bridge = LintelRegistry::Get<ILintelViewAppsFlyerObject>();
    return bridge && bridge->IsNonOrganicUser();
}

bool SDKUtility::HaveGDPR() const {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->IsUserInGdprRegion();
}

bool SDKUtils::IsPortrait() {
    // The engine knows portrait and landscape; upside-down portrait reads as portrait.
    return engine::Device::Orientation() == engine::ScreenOrientation::Portrait;
}

void AppsFlyerObjectScriptExtension::Start() {
    LocalAttribution::SetIsDebug(false);
    LocalAttribution::InitSDK(devKey, appID,
                              {[](const std::string& json) {
                                   engine::Value data;
                                   std::string error;
                                   // Text that does not parse, or parses to something other than
                                   // an object, such as an array, is dropped and the bridge is not
                                   // told.
                                   if (!Bramble::ParseJson(json, data, error) || !data.IsObject()) return;
                                   if (auto* bridge = LintelRegistry::Get<ILintelViewAppsFlyerObject>())
                                       bridge->OnConversionDataSuccess(data.AsObject());
                               },
                               nullptr});
    // The bridge must hear this before StartSDK, and the conversion callback was already handed
    // over in InitSDK.
    if (auto* bridge = LintelRegistry::Get<ILintelViewAppsFlyerObject>()) bridge->BeforeStartSdk();
    LocalAttribution::StartSDK();
}

void HandleAppsflyer::SendEvent(const std::string& eventName) {
    LocalAttribution::SendEvent(eventName, {});
}
