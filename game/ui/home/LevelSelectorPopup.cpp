#include "game/ui/home/LevelSelectorPopup.h"

#include "engine/core/GameObject.h"
#include "game/ui/home/LevelMenus.h"

void LevelSelectorPopup::Awake() {
    engine::Ref<LevelSelectorPopup> self(this);
    if (lavaButton)
        lavaButton->onClick.AddListener([self] {
            if (self) self->ShowLavaMenu();
        });
    if (backButton)
        backButton->onClick.AddListener([self] {
            if (self) self->BackToMainMenu();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

void LevelSelectorPopup::Show() {
    if (IsOpen()) return;
    HomePopup::Show();
    std::vector<LevelSelectorUnit*> list;
    for (const auto& unit : units) list.push_back(unit.get());
    LevelMenus::Fill(list);
}

void LevelSelectorPopup::ShowLavaMenu() { LevelMenus::Switch(mainMenu.get(), lavaMenu.get(), menuMoving, this); }

void LevelSelectorPopup::BackToMainMenu() { LevelMenus::Switch(lavaMenu.get(), mainMenu.get(), menuMoving, this); }
