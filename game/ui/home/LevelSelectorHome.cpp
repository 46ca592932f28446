#include "game/ui/home/LevelSelectorHome.h"

#include "engine/core/GameObject.h"
#include "game/ui/home/LevelMenus.h"

void LevelSelectorHome::Awake() {
    engine::Ref<LevelSelectorHome> self(this);
    if (lavaButton)
        lavaButton->onClick.AddListener([self] {
            if (self) self->ShowLavaMenu();
        });
    if (backButton)
        backButton->onClick.AddListener([self] {
            if (self) self->BackToMainMenu();
        });
}

void LevelSelectorHome::Start() {
    if (!mainMenu) return;
    LevelMenus::Fill(mainMenu->gameObject().GetComponentsInChildren<LevelSelectorUnit>());
}

void LevelSelectorHome::ShowLavaMenu() { LevelMenus::Switch(mainMenu.get(), lavaMenu.get(), menuMoving, this); }

void LevelSelectorHome::BackToMainMenu() { LevelMenus::Switch(lavaMenu.get(), mainMenu.get(), menuMoving, this); }
