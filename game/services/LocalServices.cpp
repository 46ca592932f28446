/*
 * Builds one object that carries the service components and outlives scene changes, then touches
 * the service singletons. Later calls return the same object while the stored reference holds.
 */
#include "game/services/LocalServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleADManager.h"
#include "game/services/ads/LocalAdNetwork.h"
#include "game/services/ads/MaxManager.h"
#include "game/services/analytics/ADLoggerManager.h"
#include "game/services/analytics/MAppsFlyerApp.h"
#include "game/services/analytics/SDKUtility.h"
#include "game/services/remote/FirebaseManager.h"
#include "game/services/remote/FirebaseRemoteManager.h"

namespace {
// A static inside a function is built on first use, so it does not depend on the start-up order of
// other files.
engine::Ref<engine::GameObject>& Holder() {
    static engine::Ref<engine::GameObject> holder;
    return holder;
}
}  // namespace

engine::GameObject* LocalServices::Create() {
    if (Holder()) return Holder().get();
    engine::GameObject* holder = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(holder);
    holder->AddComponent<FirebaseEventLoggerObj>();
    holder->AddComponent<AppsFlyerEventLoggerObj>();
    holder->AddComponent<ADLoggerManager>();
    holder->AddComponent<FirebaseRemoteManager>();
    holder->AddComponent<LocalAdNetwork>();
    holder->AddComponent<MaxManager>();
    holder->AddComponent<GoogleADManager>();
    holder->AddComponent<AdsManager>();
    // Stored before the singletons are touched, so a nested Create would return this holder
    // instead of building a second.
    Holder() = holder;
    FirebaseManager::I();
    SDKUtility::Instance();
    MAppsFlyerApp::Instance();
    return holder;
}

// Only forgets the holder without destroying it; the next Create builds a new one.
void LocalServices::ResetForTesting() {
    Holder().reset();
}
