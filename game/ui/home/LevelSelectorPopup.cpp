/*
 * Runs the level page: buttons are bound once on waking, and each real opening refills the units.
 * The two slide directions share menuMoving, so one cannot start during the other.
 */
#include "game/ui/home/LevelSelectorPopup.h"

#include "engine/core/GameObject.h"
#include "game/ui/home/LevelMenus.h"
#include "game/ui/popups/ButtonBinding.h"

void LevelSelectorPopup::Awake() {
    BindClick(lavaButton.get(), *this, &LevelSelectorPopup::ShowLavaMenu);
    BindClick(backButton.get(), *this, &LevelSelectorPopup::BackToMainMenu);
    BindClose(closeButton.get(), *this);
}

void LevelSelectorPopup::Show() {
    // A repeated Show on an open page leaves the online counts unchanged.
    if (IsOpen()) return;
    // The page is shown first because Fill skips buttons that are inactive in the hierarchy.
    HomePopup::Show();
    std::vector<LevelSelectorUnit*> list;
    for (const auto& unit : units) list.push_back(unit.get());
    LevelMenus::Fill(list);
}

void LevelSelectorPopup::ShowLavaMenu() {
    LevelMenus::Switch(mainMenu.get(), lavaMenu.get(), menuMoving, this);
}

void LevelSelectorPopup::BackToMainMenu() {
    LevelMenus::Switch(lavaMenu.get(), mainMenu.get(), menuMoving, this);
}
