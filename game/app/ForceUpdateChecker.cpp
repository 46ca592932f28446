/*
 * One sequence waits for the remote fetch, reads the switch a single time, and destroys the object
 * whether or not it showed the popup.
 */
#include "game/app/ForceUpdateChecker.h"

#include "engine/core/GameObject.h"
#include "game/services/RemoteValues.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/profile/ForceUpdatePopup.h"

void ForceUpdateChecker::Awake() {
    // The waits in Run can outlast the scene, and the sequence belongs to this object.
    engine::DontDestroyOnLoad(&GetGameObject());
}

void ForceUpdateChecker::Start() {
    StartSequence(Run());
}

engine::Sequence ForceUpdateChecker::Run() {
    co_await engine::WaitUntil(RemoteValues::FetchCompleted);
    if (RemoteValues::GetBool(FORCE_UPDATE_KEY, false)) {
        auto noPopups = [] { return PopupManager::I() == nullptr; };
        while (noPopups()) co_await engine::WaitSeconds(POLL_INTERVAL);
        PopupManager::I()->Show<ForceUpdatePopup>();
    }
    engine::Destroy(&GetGameObject());
}
