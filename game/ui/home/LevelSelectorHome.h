#pragma once
// The level list on the home screen itself: the main list of levels and the list of lava
// levels, one on show at a time. The active buttons of the main list are filled when the home
// screen starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/home/LevelSelectorUnit.h"

class LevelSelectorHome : public engine::Component {
public:
    engine::Ref<engine::RectTransform> mainMenu;
    engine::Ref<engine::RectTransform> lavaMenu;
    std::vector<engine::Ref<LevelSelectorUnit>> units;  // not used by the home list
    bool menuMoving = false;
    engine::Ref<engine::Button> lavaButton;  // in the main list: ShowLavaMenu
    engine::Ref<engine::Button> backButton;  // in the lava list: BackToMainMenu

    void ShowLavaMenu();
    void BackToMainMenu();

    void Awake() override;
    void Start() override;
};
