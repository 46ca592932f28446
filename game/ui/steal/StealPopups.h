/*
 * Each popup extends ScalePopup and connects its buttons in Awake. Three of them fill themselves
 * in Show from the settings, the sheets and the saved record, while the offline summary waits for
 * the HUD to call SetRows. The smaller components here are the pieces placed on item, tab and unit
 * objects, and the popups write into them. The popups keep little state: the index remembers its
 * open tab, and money and rebirth changes are passed on to the player and to SmRebirth.
 */
#pragma once
// The steal mode's popups: the rewarded add-money offer, the rebirth popup, the monster index
// (one tab per variant) and the "while you were away" summary of the offline earnings.
//
// Sections: add money | rebirth | monster index | offline earnings.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lib/core/EnumResource.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmSheets.h"
#include "game/ui/popups/ScalePopup.h"

// ---- add money -----------------------------------------------------------------------------

class AddMoneyPopup : public ScalePopup {
public:
    static constexpr const char* PLACEMENT = "Steal__AddMoney";
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Button> addButton, closeButton;

    void Show() override;
    void OnAddMoneyClick();
    void Awake() override;
};

// ---- rebirth -------------------------------------------------------------------------------

class RebirthItemUI : public engine::Component {
public:
    engine::Ref<engine::Image> iconDisplay;
    engine::Ref<engine::Text> valueText;
    // Leaving out progress keeps the icon's fill unchanged, which suits the bonus lines that have
    // no goal to reach.
    void SetValue(const std::string& value, std::optional<float> progress = std::nullopt);
};

class RebirthMonsterItem : public engine::Component {
public:
    engine::Ref<engine::Image> iconDisplay;
    engine::Ref<engine::Text> nameText;
    void SetData(const std::string& icon, const std::string& name, bool owned);
};

class RebirthPopup : public ScalePopup {
public:
    engine::TemplateRef monsterItemTemplate;
    // Parent of the required-monster items; without it or the template, no items are made.
    engine::Ref<engine::GameObject> itemRequirementsContainer;
    engine::Ref<RebirthItemUI> requiredCash, cashBonus, multiplier, lockBaseBonus, slotBonus;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> rebirthButton, closeButton;

    void Show() override;
    void OnRebirthClick();
    void Awake() override;
};

// ---- monster index -------------------------------------------------------------------------

class MonsterIndexPopup;

// One tab's header button. SetActive chooses its look and target height, and Update slides it
// there.
class MonsterIndexTabButton : public engine::Component {
public:
    std::string activeButtonSprite, inactiveButtonSprite;
    engine::Color activeColor{1, 1, 1, 1}, inactiveColor{0.7f, 0.7f, 0.7f, 1};
    engine::Ref<engine::Button> button;
    // True until the first SetActive that finds a rect; that call jumps to the height instead of
    // sliding.
    bool firstShow = true;

    void Init(MonsterIndexPopup& popup, MonsterVariant type);
    void SetActive(bool active);
    void Update() override;

private:
    // Height the tab moves to: 0 when open, -18 when closed.
    float targetY = 0;
};

// Holds the references that AddUnits fills for one monster; an object without this component is
// not counted as a unit.
class MonsterIndexUnit : public engine::Component {
public:
    engine::Ref<engine::Text> monsterName;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> rarity;
};

// The objects belonging to one variant's tab. Its header and content are switched together through
// SetActive.
struct MonsterIndexTab {
    engine::Ref<engine::GameObject> content;
    engine::TemplateRef unitTemplate;
    engine::Ref<engine::GameObject> unitParent;
    engine::Ref<MonsterIndexTabButton> tabButton;
    MonsterVariant unitVariant = MonsterVariant::Normal;

    void Init(MonsterIndexPopup& popup, MonsterVariant variant);
    void SetActive(bool active);
};

class MonsterIndexPopup : public ScalePopup {
public:
    Bramble::EnumResource<MonsterVariant, MonsterIndexTab> tabs;
    // The tab now open. Show resets it to Normal, and OnChangeTabClick uses it to know which tab
    // to close.
    MonsterVariant currentTab = MonsterVariant::Normal;
    engine::Ref<engine::Button> closeButton;

    void Show() override;
    void OnChangeTabClick(MonsterVariant variant);
    // Units listed so far in the tab of `variant`.
    int UnitCount(MonsterVariant variant) const;
    void Awake() override;

private:
    // Takes the variant by value and looks its tab up again after each frame, so no tab reference
    // is held across a wait.
    engine::Sequence AddUnits(MonsterVariant variant);
};

// ---- offline earnings ----------------------------------------------------------------------

class OfflineEarningsPopup : public ScalePopup {
public:
    // Paying rows listed one by one; anything beyond is summed into a single extra line, so up to
    // seven lines can appear.
    static constexpr int MAX_ROWS = 6;
    engine::Ref<engine::GameObject> rowsParent;
    engine::TemplateRef rowTemplate;  // a Text row
    engine::Ref<engine::Text> totalText;
    engine::Ref<engine::Button> okButton;

    // Adds rows without removing earlier ones, so it is meant to be called once for each popup
    // shown.
    void SetRows(const std::vector<SmPlayerController::OfflineEarning>& rows, int64_t paid);
    // "Blob (Gold) · 15:00 · $900": one row's text.
    static std::string RowText(const SmPlayerController::OfflineEarning& row);
    void Awake() override;
};
