/*
 * Keeps a single second-network wrapper alive across scenes and reports it ready as soon as it is
 * asked to initialise. A rewarded request here ends at once in the no-reward callback.
 */
#include "game/services/ads/GoogleADManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"

// The scene search lets callers get the object even before its Awake has run; the result is kept
// for later calls.
GoogleADManager* GoogleADManager::Instance() {
    if (!instance) {
        instance = engine::FindObjectOfType<GoogleADManager>();
        if (!instance) {
            engine::Log::Warning("[SINGLETON] The class " + engine::FullTypeName<GoogleADManager>() +
                                 " could not be found in the scene!");
            return nullptr;
        }
    }
    return instance.get();
}

void GoogleADManager::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(&GetGameObject());
    } else if (instance.get() != this) {
        engine::Log::Warning("[SINGLETON] There is more than one instance of class " +
                             engine::FullTypeName<GoogleADManager>() + " in the scene!");
        engine::Destroy(&GetGameObject());
    }
}

void GoogleADManager::OnDestroy() {
    // A duplicate destroyed by Awake also gets here, and must not clear the reference to the
    // surviving instance.
    if (instance.get() == this) instance.reset();
}

void GoogleADManager::Initialize(std::function<void()> onInitializeDone) {
    isInitialized = true;
    engine::Log::Info("GoogleADManager: initialised (no rewarded format)");
    if (onInitializeDone) onInitializeDone();
}

void GoogleADManager::ShowRewarded(const std::string&, std::function<void()>,
                                   std::function<void()> onNoRewarded, const std::vector<MParameter>&) {
    if (onNoRewarded) onNoRewarded();
}
