#pragma once
// What the game asks of the ad bridge library and tells it. No notification returns anything:
// the game reads nothing back except the attribution answer.
#include "engine/core/Value.h"

// Around rewarded shows.
class ILintelViewX {
public:
    virtual ~ILintelViewX() = default;
    virtual void ShowReward() = 0;
    virtual void OnRewardAdDisplayFailedEvent() = 0;
    virtual void OnRewardAdHiddenEvent() = 0;
};

// After remote values were activated.
class ILintelFirebaseRemote {
public:
    virtual ~ILintelFirebaseRemote() = default;
    virtual void OnFirebaseParamsUpdated() = 0;
};

// Attribution: start-up, conversion data, and whether the install came through a campaign.
class ILintelViewAppsFlyerObject {
public:
    virtual ~ILintelViewAppsFlyerObject() = default;
    virtual void BeforeStartSdk() = 0;
    virtual void OnConversionDataSuccess(const engine::Value::Object& conversionData) = 0;
    virtual bool IsNonOrganicUser() = 0;
};
