#pragma once
// Finds the ad bridge's implementation of an interface. Until a bridge registers its own, the
// default bridge answers: it logs every notification and takes the attribution answer from the
// conversion data it was given (organic until then).
//
//   if (auto* view = LintelRegistry::Get<ILintelViewX>()) view->ShowReward();
#include <string>

#include "game/services/bridge/LintelInterfaces.h"

class DefaultLintelBridge : public ILintelViewX,
                            public ILintelFirebaseRemote,
                            public ILintelViewAppsFlyerObject {
public:
    // The conversion data's status member and the value that marks a campaign install.
    static constexpr const char* STATUS_KEY = "af_status";
    static constexpr const char* NON_ORGANIC_STATUS = "Non-organic";

    void ShowReward() override;
    void OnRewardAdDisplayFailedEvent() override;
    void OnRewardAdHiddenEvent() override;
    void OnFirebaseParamsUpdated() override;
    void BeforeStartSdk() override;
    void OnConversionDataSuccess(const engine::Value::Object& conversionData) override;
    bool IsNonOrganicUser() override { return nonOrganic; }

    bool nonOrganic = false;
};

class LintelRegistry {
public:
    template <class I>
    static I* Get() {
        if (I* custom = Slot<I>()) return custom;
        return &DefaultBridge();
    }
    // Installs a bridge's implementation (null: back to the default bridge).
    template <class I>
    static void Register(I* implementation) {
        Slot<I>() = implementation;
    }
    static DefaultLintelBridge& DefaultBridge();
    // Back to the default bridge with a fresh state (tests, a fresh run).
    static void Reset();

private:
    template <class I>
    static I*& Slot() {
        static I* slot = nullptr;
        return slot;
    }
};
