// The steal mode's interface, as its HUD template and popups set it.
#include "game/ui/steal/StealUITypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/steal/SmActionUI.h"
#include "game/ui/steal/SmCameraDragHandler.h"
#include "game/ui/steal/SmTutorial.h"
#include "game/ui/steal/SmUIManager.h"
#include "game/ui/steal/StealPopups.h"

using MonsterIndexTabs = Bramble::EnumResource<MonsterVariant, MonsterIndexTab>;

// Ties string names to the members of the steal mode's interface types, so that data can set those
// members by name. A block gives one type and its fields; where a type extends another, inherits
// names the base and the base's own fields are not repeated. The last block gathers the types into
// RegisterStealUITypes, the one function the header offers. Data is matched against the quoted
// name, so a member can be renamed while its string stays, but a changed string no longer fits
// data written with the old one.
REGISTER_COMPONENT(
    SmUIManager, field("moneyText", &SmUIManager::moneyText),
    field("addMoneyTextTemplate", &SmUIManager::addMoneyTextTemplate),
    field("spawnTimeText", &SmUIManager::spawnTimeText),
    field("returnHomeButton", &SmUIManager::returnHomeButton),
    field("tutorialTemplate", &SmUIManager::tutorialTemplate),
    field("buttonGroup", &SmUIManager::buttonGroup),
    field("showRebirthButton", &SmUIManager::showRebirthButton), field("joystick", &SmUIManager::joystick),
    field("jumpButton", &SmUIManager::jumpButton), field("tutorialHint", &SmUIManager::tutorialHint),
    field("attackButton", &SmUIManager::attackButton), field("teleportButton", &SmUIManager::teleportButton),
    field("rebirthButton", &SmUIManager::rebirthButton), field("indexButton", &SmUIManager::indexButton),
    field("fuseButton", &SmUIManager::fuseButton), field("cancelButton", &SmUIManager::cancelButton),
    field("addMoneyButton", &SmUIManager::addMoneyButton), field("homeButton", &SmUIManager::homeButton),
    field("jumpClick", &SmUIManager::jumpClick));
// Registered as a type of its own although it has just one field, because SmActionUI below names
// it as its base and gets root through it.
REGISTER_COMPONENT(UIFollower, field("root", &UIFollower::root));
// No root field is listed: it comes in through inherits<UIFollower>. A button and its click are
// separate fields, as in buyButton and buyClick, so they are set separately. sellAndGrab is a
// single field, while selling and grabbing have a click each.
REGISTER_COMPONENT(SmActionUI, inherits<UIFollower>(), field("buyButton", &SmActionUI::buyButton),
                   field("buyPrice", &SmActionUI::buyPrice), field("sellAndGrab", &SmActionUI::sellAndGrab),
                   field("sellPrice", &SmActionUI::sellPrice), field("stealButton", &SmActionUI::stealButton),
                   field("stealButtonAdsIcon", &SmActionUI::stealButtonAdsIcon),
                   field("placeButton", &SmActionUI::placeButton),
                   field("unlockRoomButton", &SmActionUI::unlockRoomButton),
                   field("buyClick", &SmActionUI::buyClick), field("sellClick", &SmActionUI::sellClick),
                   field("grabClick", &SmActionUI::grabClick), field("stealClick", &SmActionUI::stealClick),
                   field("placeClick", &SmActionUI::placeClick),
                   field("unlockClick", &SmActionUI::unlockClick));
// With no field listed, the type can be named in data but takes no values from it.
REGISTER_COMPONENT(SmCameraDragHandler);
REGISTER_COMPONENT(SmTutorial, field("guideArrowTemplate", &SmTutorial::guideArrowTemplate),
                   field("guideStepUIs", &SmTutorial::guideStepUIs));
REGISTER_COMPONENT(AddMoneyPopup, inherits<ScalePopup>(), field("moneyText", &AddMoneyPopup::moneyText),
                   field("addButton", &AddMoneyPopup::addButton),
                   field("closeButton", &AddMoneyPopup::closeButton));
// Differs from RebirthMonsterItem in its text key: valueText here, nameText there. Data written
// for one type does not fit the other, though both have iconDisplay.
REGISTER_COMPONENT(RebirthItemUI, field("iconDisplay", &RebirthItemUI::iconDisplay),
                   field("valueText", &RebirthItemUI::valueText));
REGISTER_COMPONENT(RebirthMonsterItem, field("iconDisplay", &RebirthMonsterItem::iconDisplay),
                   field("nameText", &RebirthMonsterItem::nameText));
REGISTER_COMPONENT(
    RebirthPopup, inherits<ScalePopup>(), field("monsterItemTemplate", &RebirthPopup::monsterItemTemplate),
    field("itemRequirementsContainer", &RebirthPopup::itemRequirementsContainer),
    field("requiredCash", &RebirthPopup::requiredCash), field("cashBonus", &RebirthPopup::cashBonus),
    field("multiplier", &RebirthPopup::multiplier), field("lockBaseBonus", &RebirthPopup::lockBaseBonus),
    field("slotBonus", &RebirthPopup::slotBonus), field("levelText", &RebirthPopup::levelText),
    field("rebirthButton", &RebirthPopup::rebirthButton), field("closeButton", &RebirthPopup::closeButton));
REGISTER_COMPONENT(MonsterIndexTabButton,
                   field("activeButtonSprite", &MonsterIndexTabButton::activeButtonSprite),
                   field("inactiveButtonSprite", &MonsterIndexTabButton::inactiveButtonSprite),
                   field("activeColor", &MonsterIndexTabButton::activeColor),
                   field("inactiveColor", &MonsterIndexTabButton::inactiveColor),
                   field("button", &MonsterIndexTabButton::button));
REGISTER_COMPONENT(MonsterIndexUnit, field("monsterName", &MonsterIndexUnit::monsterName),
                   field("avatar", &MonsterIndexUnit::avatar), field("rarity", &MonsterIndexUnit::rarity));
REGISTER_STRUCT(MonsterIndexTab, field("content", &MonsterIndexTab::content),
                field("unitTemplate", &MonsterIndexTab::unitTemplate),
                field("unitParent", &MonsterIndexTab::unitParent),
                field("tabButton", &MonsterIndexTab::tabButton),
                field("unitVariant", &MonsterIndexTab::unitVariant));
// The alias stands for Bramble::EnumResource<MonsterVariant, MonsterIndexTab>. Written out, that
// type has a comma outside any parentheses, which the preprocessor would take as the end of a
// macro argument; the alias has none.
REGISTER_STRUCT_AS(MonsterIndexTabs, MonsterIndexTabs, field("items", &MonsterIndexTabs::items));
REGISTER_COMPONENT(MonsterIndexPopup, inherits<ScalePopup>(), field("tabs", &MonsterIndexPopup::tabs),
                   field("closeButton", &MonsterIndexPopup::closeButton));
REGISTER_COMPONENT(OfflineEarningsPopup, inherits<ScalePopup>(),
                   field("rowsParent", &OfflineEarningsPopup::rowsParent),
                   field("rowTemplate", &OfflineEarningsPopup::rowTemplate),
                   field("totalText", &OfflineEarningsPopup::totalText),
                   field("okButton", &OfflineEarningsPopup::okButton));

// Defines the function that the header declares. A block above and an entry here belong together:
// a new type needs both, and a removed one must leave both. ScalePopup is not in the list, though
// four popups inherit from it, so this module does not register it.
REGISTRATION_MODULE(RegisterStealUITypes, SmUIManager, UIFollower, SmActionUI, SmCameraDragHandler,
                    SmTutorial, AddMoneyPopup, RebirthItemUI, RebirthMonsterItem, RebirthPopup,
                    MonsterIndexTabButton, MonsterIndexUnit, MonsterIndexTab, MonsterIndexTabs,
                    MonsterIndexPopup, OfflineEarningsPopup);
