/*
 * Binds the two menu buttons on waking and fills the main list on start. Both directions call the
 * same slide with the lists swapped and share menuMoving, so a click during either slide is
 * ignored.
 */
#include "game/ui/home/LevelSelectorHome.h"

#include "engine/core/GameObject.h"
#include "game/ui/home/LevelMenus.h"
#include "game/ui/popups/ButtonBinding.h"

void LevelSelectorHome::Awake() {
    BindClick(lavaButton.get(), *this, &LevelSelectorHome::ShowLavaMenu);
    BindClick(backButton.get(), *this, &LevelSelectorHome::BackToMainMenu);
}

void LevelSelectorHome::Start() {
    if (!mainMenu) return;
    // Only units beneath mainMenu are gathered, so the lava list gets no progress or online counts
    // here.
    LevelMenus::Fill(mainMenu->GetGameObject().GetComponentsInChildren<LevelSelectorUnit>());
}

void LevelSelectorHome::ShowLavaMenu() {
    LevelMenus::Switch(mainMenu.get(), lavaMenu.get(), menuMoving, this);
}

void LevelSelectorHome::BackToMainMenu() {
    LevelMenus::Switch(lavaMenu.get(), mainMenu.get(), menuMoving, this);
}
