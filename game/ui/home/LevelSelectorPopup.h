#pragma once
// The level selection as a home page: every level button, the main list and the lava list.
// Each opening fills the buttons anew, so the online counts change every time.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/home/LevelSelectorUnit.h"
#include "game/ui/popups/HomePopup.h"

class LevelSelectorPopup : public HomePopup {
public:
    engine::Ref<engine::RectTransform> mainMenu;
    engine::Ref<engine::RectTransform> lavaMenu;
    std::vector<engine::Ref<LevelSelectorUnit>> units;
    bool menuMoving = false;
    engine::Ref<engine::Button> lavaButton;   // ShowLavaMenu
    engine::Ref<engine::Button> backButton;   // BackToMainMenu
    engine::Ref<engine::Button> closeButton;  // closes the page

    void Show() override;
    void ShowLavaMenu();
    void BackToMainMenu();

    void Awake() override;
};
