#pragma once
// The home screen's skin shop: four tabs (character, backpack, face, pet) of skin entries. The
// preview character tries on whatever is selected, locked skins included; an owned skin can be
// worn, a locked one unlocked with a rewarded video (and worn at once), and character 8 is won
// only through the daily gift. Closing puts the worn look back on the preview.
//
// Sections: fields | opening and tabs | selection | buttons | closing.
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/lib/core/EnumResource.h"
#include "game/skins/SkinPartParents.h"
#include "game/ui/popups/HomePopup.h"
#include "game/ui/skins/SkinSelectionTab.h"

using SkinTabs = Bramble::EnumResource<SkinType, SkinSelectionTab>;

class SkinPopup : public HomePopup {
public:
    static constexpr const char* UNLOCK_PLACEMENT = "UnlockSkin";
    static constexpr const char* MYSTERY_TEXT = "In MYSTERY GIFT";

    // --- fields ---
    engine::TemplateRef avatarScrollUnitTemplate;
    SkinTabs tabs;
    engine::Ref<engine::RectTransform> tickIcon;       // marks the worn skin
    engine::Ref<engine::RectTransform> selectedFrame;  // marks the skin on show
    engine::Sprite disableSprite;                      // the wear button while it cannot be pressed
    engine::Color disableColor{0.62f, 0.66f, 0.76f, 1};
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Button> equipBtn;
    engine::Ref<engine::Image> equipBtnImage;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Button> closeButton;
    SkinSelectionTab* currentTab = nullptr;
    engine::Sprite equipSprite;  // the wear button's authored look, read when created
    engine::Color equipColor = engine::Color::White();
    std::function<void()> openAction;

    // --- opening and tabs ---
    void Show() override;
    void Close(bool withAnim) override;
    using Popup::Close;
    void ChangeTab(SkinSelectionTab& tab);
    void OnChangeTabClick(SkinType skinType);
    SkinSelectionTab& Tab(SkinType kind) { return tabs[kind]; }

    // --- selection ---
    void RefreshSelected();
    void RefreshButton();
    // The tick on the worn skin of the tab on show (`equipId` < 0) or on `equipId`.
    void MoveTickToEquip(int equipId);
    // The preview in the worn skins (`onClose`) or in every tab's skin on show.
    void CheckAndChangePlayer(bool onClose);

    // --- buttons ---
    void EquipClick();
    void UnlockByAds();
    void OnUnlockCompleted();
    void OpenClick();

    void Awake() override;

private:
    static void PutOn(engine::RectTransform* marker, AvatarScrollUnit* unit);
};
