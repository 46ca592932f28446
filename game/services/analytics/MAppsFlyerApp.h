#pragma once
// Attribution start-up: initialises the service with the developer key and app id, starts it a
// frame later, and hands the conversion data on (SDKUtility forwards it to the ad bridge).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

class MAppsFlyerApp : public engine::Component {
public:
    static constexpr const char* DEV_KEY_SETTING = "appsflyer_dev_key";
    static constexpr const char* APP_ID_SETTING = "appsflyer_app_id";

    std::string devKey;
    std::string appID;

    std::vector<std::function<void()>> EventOnBeforeStart;
    std::vector<std::function<void(const engine::Value::Object&)>> EventOnConversionDataSuccess;

    // The instance; a new object "MAppsFlyerApp" that survives scene changes when there is none.
    static MAppsFlyerApp* Instance();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string&) {}
    void onAppOpenAttribution(const std::string&) {}
    void onAppOpenAttributionFailure(const std::string&) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetForTesting();

private:
    engine::Sequence InitializeNextFrame();
    void Initialize();

    static inline engine::Ref<MAppsFlyerApp> instance;
    static inline bool initialized = false;
};
