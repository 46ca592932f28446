/*
 * Stands in for the ad bridge by logging each notification, and holds the single default object
 * that LintelRegistry hands out while an interface's slot is null. Its one piece of state is the
 * attribution answer.
 */
#include "game/services/bridge/LintelRegistry.h"

#include "engine/core/Log.h"

namespace {
void Note(const std::string& what) {
    engine::Log::Info("[Lintel] " + what);
}
}  // namespace

void DefaultLintelBridge::ShowReward() {
    Note("ShowReward");
}
void DefaultLintelBridge::OnRewardAdDisplayFailedEvent() {
    Note("OnRewardAdDisplayFailedEvent");
}
void DefaultLintelBridge::OnRewardAdHiddenEvent() {
    Note("OnRewardAdHiddenEvent");
}
void DefaultLintelBridge::OnFirebaseParamsUpdated() {
    Note("OnFirebaseParamsUpdated");
}
void DefaultLintelBridge::BeforeStartSdk() {
    Note("BeforeStartSdk");
}

void DefaultLintelBridge::OnConversionDataSuccess(const engine::Value::Object& conversionData) {
    const engine::Value* status = conversionData.Find(STATUS_KEY);
    // A missing status, a non-string one or any other text counts as organic, and each call
    // overwrites the previous answer.
    nonOrganic = status && status->GetKind() == engine::Value::Kind::String &&
                 status->AsString() == NON_ORGANIC_STATUS;
    Note(std::string("OnConversionDataSuccess: ") + (nonOrganic ? "non-organic" : "organic"));
}

DefaultLintelBridge& LintelRegistry::DefaultBridge() {
    static DefaultLintelBridge bridge;
    return bridge;
}

void LintelRegistry::Reset() {
    Register<ILintelViewX>(nullptr);
    Register<ILintelFirebaseRemote>(nullptr);
    Register<ILintelViewAppsFlyerObject>(nullptr);
    // Assigning in place resets the answer while pointers from Get stay valid.
    DefaultBridge() = DefaultLintelBridge();
}
