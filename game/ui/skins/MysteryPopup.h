#pragma once
// The daily gift: seven days, one claim at most every 23 hours. Days 1 to 6 give a random
// backpack or pet the player lacks (face 2 when none is left); day 7 gives character 8. The win
// is shown in the single-skin popup.
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/SkinType.h"
#include "game/ui/popups/ScaleFromButtonPopup.h"
#include "game/ui/skins/MysteryGiftUnit.h"

class UserData;

class MysteryPopup : public ScaleFromButtonPopup {
public:
    static constexpr int LAST_RANDOM_DAY = 6;  // claims before this index give a random part
    static constexpr int FALLBACK_FACE = 2;

    std::vector<engine::Ref<MysteryGiftUnit>> mysteryGiftUnits;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> nextDayText;
    engine::Ref<engine::Button> closeButton;

    void Show() override;
    void Claim();
    // The gift of the next claim for `user` (draws from the game's generator for days 1 to 6).
    static std::pair<SkinType, int> ChooseGift(const UserData& user);

    void Awake() override;
};
