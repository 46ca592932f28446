// The skin shop's and daily gift's content-facing fields. Run state (the tab on show, built
// entries, the open action, running tweens) is left out of files.
#include "game/ui/skins/SkinShopTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/HomePopup.h"
#include "game/ui/popups/ScaleFromButtonPopup.h"
#include "game/ui/popups/ScalePopup.h"
#include "game/ui/skins/AvatarScrollUnit.h"
#include "game/ui/skins/MysteryGiftUnit.h"
#include "game/ui/skins/MysteryPopup.h"
#include "game/ui/skins/SkinAvatarImage.h"
#include "game/ui/skins/SkinPopup.h"
#include "game/ui/skins/SkinSelectionTab.h"
#include "game/ui/skins/SkinTabButton.h"
#include "game/ui/skins/UnlockSkinPopup.h"

// The quoted keys are the names used in files, and the member pointers say where the values go.
// Renaming a member leaves files readable as long as its key stays the same.
REGISTER_COMPONENT(AvatarScrollUnit, field("avatar", &AvatarScrollUnit::avatar),
                   field("lockIcon", &AvatarScrollUnit::lockIcon),
                   field("newTag", &AvatarScrollUnit::newTag));
// The tints come from files, while notFirstShow and moveTween start fresh with each button, so its
// first placement is immediate.
REGISTER_COMPONENT(SkinTabButton, field("activeColor", &SkinTabButton::activeColor),
                   field("inactiveColor", &SkinTabButton::inactiveColor),
                   field("button", &SkinTabButton::button), field("face", &SkinTabButton::face));
// A struct rather than a component, because the tabs are held by value inside SkinTabs. SetType
// overwrites the type read here when the popup binds the tab, and it also fills infos and
// showingId; units come later from CreateUnit.
REGISTER_STRUCT(SkinSelectionTab, field("scroll", &SkinSelectionTab::scroll),
                field("skinTabButton", &SkinSelectionTab::skinTabButton),
                field("type", &SkinSelectionTab::type));
// Written in files as {"items": [character, backpack, face, pet]}.
REGISTER_STRUCT_AS(SkinTabs, SkinTabs, field("items", &SkinTabs::items));
// The wear button's normal sprite and color are not listed, because the popup reads them from the
// button itself; only the tint for its disabled state is set here.
REGISTER_COMPONENT(SkinPopup, inherits<HomePopup>(),
                   field("avatarScrollUnitTemplate", &SkinPopup::avatarScrollUnitTemplate),
                   field("tabs", &SkinPopup::tabs), field("tickIcon", &SkinPopup::tickIcon),
                   field("selectedFrame", &SkinPopup::selectedFrame),
                   field("disableColor", &SkinPopup::disableColor), field("unlockBtn", &SkinPopup::unlockBtn),
                   field("equipBtn", &SkinPopup::equipBtn), field("equipBtnImage", &SkinPopup::equipBtnImage),
                   field("openBtn", &SkinPopup::openBtn), field("unlockText", &SkinPopup::unlockText),
                   field("closeButton", &SkinPopup::closeButton));
// The kind, id and pick-up are left out because Set supplies them for each showing and Recycle
// clears them.
REGISTER_COMPONENT(UnlockSkinPopup, inherits<ScalePopup>(), field("avatar", &UnlockSkinPopup::avatar),
                   field("okGroup", &UnlockSkinPopup::okGroup),
                   field("watchAdsGroup", &UnlockSkinPopup::watchAdsGroup),
                   field("watchButton", &UnlockSkinPopup::watchButton),
                   field("okButton", &UnlockSkinPopup::okButton),
                   field("closeButton", &UnlockSkinPopup::closeButton));
REGISTER_COMPONENT(MysteryGiftUnit, field("claimedTick", &MysteryGiftUnit::claimedTick),
                   field("background", &MysteryGiftUnit::background),
                   field("activeColor", &MysteryGiftUnit::activeColor),
                   field("activeGlow", &MysteryGiftUnit::activeGlow));
// The gift entries are referenced from here, while their own look is registered separately with
// MysteryGiftUnit above.
REGISTER_COMPONENT(MysteryPopup, inherits<ScaleFromButtonPopup>(),
                   field("mysteryGiftUnits", &MysteryPopup::mysteryGiftUnits),
                   field("claimButton", &MysteryPopup::claimButton),
                   field("nextDayText", &MysteryPopup::nextDayText),
                   field("closeButton", &MysteryPopup::closeButton));
REGISTER_COMPONENT(SkinAvatarImage, field("type", &SkinAvatarImage::type), field("id", &SkinAvatarImage::id));

// Defines the function declared in the header, covering the nine types registered above. A type
// added to this file has to be named in this list as well, or the function does not cover it.
REGISTRATION_MODULE(RegisterSkinShopTypes, AvatarScrollUnit, SkinTabButton, SkinSelectionTab, SkinTabs,
                    SkinPopup, UnlockSkinPopup, MysteryGiftUnit, MysteryPopup, SkinAvatarImage);
