#include "game/app/FrontEndShell.h"

#include "engine/core/SceneManager.h"
#include "game/app/App.h"
#include "game/app/ServiceStandIns.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/EndPopupHooks.h"

void InstallFrontEndShell() {
    EndPopupHooks::loadScene = [](int buildIndex) {
        if (SceneTransition* transition = SceneTransition::I()) {
            transition->LoadScene(buildIndex);
        } else {
            engine::SceneManager::LoadScene(buildIndex);
        }
    };
    AppHooks::sceneTransitionExists = [] { return SceneTransition::I() != nullptr; };
    AppHooks::createLog = [] { App::CreateLog(); };
    InstallServiceStandIns();
}
