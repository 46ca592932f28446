/*
 * Fills the static callbacks through which popups, the home screen and level items reach the
 * application, then installs the service shell and the dump sections. Callbacks that need the
 * transition or the popup manager look it up when they are called, so they follow scene changes.
 */
#include "game/app/FrontEndShell.h"

#include "engine/core/SceneManager.h"
#include "game/app/App.h"
#include "game/app/CheatScript.h"
#include "game/app/FrontEndDumpSections.h"
#include "game/app/InternetChecker.h"
#include "game/app/ServiceShell.h"
#include "game/parkour/level/Item.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/skins/MysteryPopup.h"
#include "game/ui/skins/UnlockSkinPopup.h"

void InstallFrontEndShell() {
    EndPopupHooks::loadScene = [](int buildIndex) {
        // Without a transition screen the scene is loaded directly, so home and retry still work.
        if (SceneTransition* transition = SceneTransition::I()) {
            transition->LoadScene(buildIndex);
        } else {
            engine::SceneManager::LoadScene(buildIndex);
        }
    };
    AppHooks::sceneTransitionExists = [] { return SceneTransition::I() != nullptr; };
    AppHooks::createLog = [] { App::CreateLog(); };
    AppHooks::startInternetCheck = [] { InternetChecker::StartCheck(); };
    CheatScript::Register();
    HomeUI::showMysteryPopup = [] {
        if (PopupManager* popups = PopupManager::I()) popups->ShowBP<MysteryPopup>();
    };
    // A skin pick-up in a level asks the player first.
    Item::showUnlockSkinPopup = [](Item& item) {
        // Without a popup manager, or when Show returns no popup, the item is left as it is here.
        if (PopupManager* popups = PopupManager::I())
            if (auto* popup = popups->Show<UnlockSkinPopup>()) popup->Set(item);
    };
    InstallServiceShell();
    InstallFrontEndDumpSections();
}
