#pragma once
// A single skin on show: either offered in a level for a rewarded video (from a skin pick-up)
// or shown as won (the daily gift), with only an OK button.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/SkinType.h"
#include "game/parkour/level/Item.h"
#include "game/ui/popups/ScalePopup.h"

class UnlockSkinPopup : public ScalePopup {
public:
    static constexpr const char* UNLOCK_PLACEMENT = "UnlockSkinInGame";
    static constexpr float CHANGE_DELAY = 0.1f;  // seconds before the player's model changes

    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::GameObject> okGroup;
    engine::Ref<engine::GameObject> watchAdsGroup;
    SkinType type = SkinType::Character;
    int id = 0;
    engine::Ref<Item> item;                   // the pick-up in the level, or none
    engine::Ref<engine::Button> watchButton;  // in watchAdsGroup
    engine::Ref<engine::Button> okButton;     // in okGroup
    engine::Ref<engine::Button> closeButton;  // declines the offer

    void Set(SkinType skinType, int skinId, bool needWatchAds);
    void Set(Item& offer);
    void Show() override;
    // Forgets the offer of the last showing.
    void Recycle() override;
    void UnlockByAds();
    // Owns and wears the skin, changes the player's model shortly after, and closes.
    void UnlockSkin();

    void Awake() override;
};
