/*
 * Keeps one component alive across scenes and takes it through attribution start-up. Awake claims
 * the shared instance and fills in the keys, Start registers the receiver, and a short wait later
 * Initialize calls the before-start listeners and starts the service. The conversion data comes
 * back within that same call, is parsed and goes to the conversion listeners, so these must be
 * registered by then.
 */
#include "game/services/analytics/MAppsFlyerApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/lib/web/Json.h"
#include "game/services/analytics/LocalAttribution.h"

MAppsFlyerApp* MAppsFlyerApp::Instance() {
    if (!instance) {
        instance = engine::FindObjectOfType<MAppsFlyerApp>();
        if (!instance) {
            engine::GameObject* holder = engine::GameObject::Create("MAppsFlyerApp");
            engine::DontDestroyOnLoad(holder);
            instance = holder->AddComponent<MAppsFlyerApp>();
        }
    }
    return instance.get();
}

void MAppsFlyerApp::Awake() {
    // A second copy removes its whole game object, along with any other components on it, and
    // leaves the first instance in place.
    if (instance && instance.get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
    // A key already set on the component wins; the setting only fills an empty one.
    if (devKey.empty()) devKey = engine::Settings::GetString(DEV_KEY_SETTING, "");
    if (appID.empty()) appID = engine::Settings::GetString(APP_ID_SETTING, "");
}

void MAppsFlyerApp::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void MAppsFlyerApp::Start() {
    if (instance.get() != this) return;
    if (devKey.empty())
        engine::Log::Error("[MAppsFlyerApp] AppsFlyer Android Dev Key is empty!, Edit TrackingSettings file");
    LocalAttribution::SetIsDebug(false);
    // The receiver is kept in static storage and can outlive this component, so it holds a Ref it
    // can test instead of a bare this.
    engine::Ref<MAppsFlyerApp> self(this);
    LocalAttribution::InitSDK(devKey, appID,
                              {[self](const std::string& json) {
                                   if (self) self->onConversionDataSuccess(json);
                               },
                               nullptr});
    StartSequence(InitializeNextFrame());
}

engine::Sequence MAppsFlyerApp::InitializeNextFrame() {
    // Waits for the length of one frame; listeners added meanwhile are still called.
    co_await engine::WaitSeconds(engine::Time::UnscaledDeltaTime(), true);
    Initialize();
}

void MAppsFlyerApp::Initialize() {
    // The flag is static, so a later instance does not start the service again in the same run.
    if (initialized) return;
    initialized = true;
    // Must come before StartSDK, which delivers the data at once. A listener must not add to this
    // list while the loop walks it.
    for (const auto& listener : EventOnBeforeStart)
        if (listener) listener();
    LocalAttribution::StartSDK();
}

void MAppsFlyerApp::onConversionDataSuccess(const std::string& conversionData) {
    engine::Value data;
    std::string error;
    // Valid JSON of another kind, such as an array, is dropped as well, because listeners receive
    // an object.
    if (!Bramble::ParseJson(conversionData, data, error) || !data.IsObject()) {
        engine::Log::Warning("[MAppsFlyerApp] conversion data is not a JSON object: " + conversionData);
        return;
    }
    for (const auto& listener : EventOnConversionDataSuccess)
        if (listener) listener(data.AsObject());
}

void MAppsFlyerApp::ResetForTesting() {
    // Only the reference is cleared; a component still in the scene can be found again by
    // Instance().
    instance.reset();
    initialized = false;
    LocalAttribution::Reset();
}
