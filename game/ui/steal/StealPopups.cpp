// Sections: add money | rebirth | monster index | offline earnings.
#include "game/ui/steal/StealPopups.h"

#include <algorithm>

#include <cmath>
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/lib/core/Fu.h"
#include "game/lib/core/NumberText.h"
#include "game/services/RewardedVideo.h"
#include "game/steal/ISmHud.h"
#include "game/steal/Monster.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmRebirth.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/steal/SmUIManager.h"

namespace {
SmPlayerController* ThePlayer() {
    SmMap* map = SmMap::I();
    return map ? map->Player() : nullptr;
}
// Gives an empty string when there is no map or no reference data. Callers then leave the image's
// present sprite alone.
std::string IconOf(int index, MonsterVariant variant) {
    SmMap* map = SmMap::I();
    return map && map->smRefData ? map->smRefData->GetMonsterIcon(index, variant) : std::string();
}
}  // namespace

// ---- add money -----------------------------------------------------------------------------

void AddMoneyPopup::Awake() {
    BindClick(addButton.get(), *this, &AddMoneyPopup::OnAddMoneyClick);
    BindClose(closeButton.get(), *this);
}

void AddMoneyPopup::Show() {
    ScalePopup::Show();
    if (moneyText) moneyText->text = "+" + Bramble::Fu::NumberToKMB(Excel::StealModeSetting::rewardAdsMoney);
}

void AddMoneyPopup::OnAddMoneyClick() {
    // The popup may be closed before the video's callback runs, so the callback holds a checked
    // reference instead of using this directly.
    engine::Ref<AddMoneyPopup> self(this);
    RewardedVideo::Show(
        [self] {
            // The money does not depend on the popup: it is paid if a player exists, and only the
            // closing needs the popup to be alive.
            if (SmPlayerController* p = ThePlayer()) p->ChangeMoney(Excel::StealModeSetting::rewardAdsMoney);
            if (self) self->Close(true);
        },
        PLACEMENT, "steal");
}

// ---- rebirth -------------------------------------------------------------------------------

void RebirthItemUI::SetValue(const std::string& value, std::optional<float> progress) {
    if (valueText) valueText->text = value;
    // Without a progress value the icon's fill is left as it was. Values past the goal are cut to
    // a full icon, so 1.5 becomes 1.
    if (progress && iconDisplay) iconDisplay->fillAmount = std::clamp(*progress, 0.0f, 1.0f);
}

void RebirthMonsterItem::SetData(const std::string& icon, const std::string& name, bool owned) {
    if (nameText) nameText->text = name;
    if (iconDisplay) {
        if (!icon.empty()) iconDisplay->sprite = engine::LoadSprite(icon);
        // A monster that is not owned is tinted black, which leaves just its silhouette.
        iconDisplay->color = owned ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
    }
}

void RebirthPopup::Awake() {
    BindClick(rebirthButton.get(), *this, &RebirthPopup::OnRebirthClick);
    BindClose(closeButton.get(), *this);
}

// Fills the popup by comparing the sheet row of the current rebirth level with the row after it.
// The values are read once here and do not follow later changes in money.
void RebirthPopup::Show() {
    const SmData& record = SmData::Cache();
    const int level = record.rebirthLevel;
    // Both rows must exist. With 5 rows, level 3 shows row 4, while level 4 has no next row, so
    // the popup destroys itself before the base class shows it.
    if (level < 0 || level + 1 >= Excel::RebirthSheet::Count()) {
        engine::Destroy(&GetGameObject());
        return;
    }
    ScalePopup::Show();
    const auto& rows = *Excel::RebirthSheet::Data();
    const Excel::RebirthSheet& cur = rows[static_cast<size_t>(level)];
    const Excel::RebirthSheet& next = rows[static_cast<size_t>(level + 1)];
    if (levelText) levelText->text = "REBIRTH " + std::to_string(level + 1);
    if (requiredCash) {
        // Money of 250 against 1000 required gives 0.25. A requirement of zero counts as met,
        // which also avoids dividing by zero.
        const float progress = next.requiredCash > 0
                                   ? static_cast<float>(record.money) / static_cast<float>(next.requiredCash)
                                   : 1.0f;
        requiredCash->SetValue(Bramble::Fu::ToMoneyText(next.requiredCash), progress);
    }
    if (cashBonus) cashBonus->SetValue(Bramble::Fu::ToMoneyText(next.cashBonus));
    if (multiplier) multiplier->SetValue(Bramble::NumberText::Format(next.multiplier, 7) + "x");
    // The lock and slot bonuses are shown as gains over the current row: 10 now and 25 next reads
    // "+15s". Cash bonus and multiplier above are the next row's full values.
    if (lockBaseBonus)
        lockBaseBonus->SetValue("+" + std::to_string(next.lockBaseBonus - cur.lockBaseBonus) + "s");
    if (slotBonus) slotBonus->SetValue("+" + std::to_string(next.slotBonus - cur.slotBonus));
    // An id packs the monster's index and variant together. They are split for the icon and name,
    // while ownership is checked with the whole id.
    for (int id : next.requiredMonsters) {
        const auto [index, variant] = Monster::GetIndexAndVariantFromId(id);
        engine::GameObject* item =
            monsterItemTemplate && itemRequirementsContainer
                ? engine::Instantiate(monsterItemTemplate, &itemRequirementsContainer->GetTransform())
                : nullptr;
        if (auto* ui = item ? item->GetComponent<RebirthMonsterItem>() : nullptr) {
            ui->SetData(IconOf(index, variant), Monster::GetName(index, variant), record.CheckOwned(id));
        }
    }
}

void RebirthPopup::OnRebirthClick() {
    // An empty result means the rebirth went through; any other text is the reason it was refused.
    // It goes to a toast and the popup stays open.
    const std::string refusal = SmRebirth::Rebirth();
    if (!refusal.empty()) {
        ISmHud::Toast(refusal);
        return;
    }
    // After a successful rebirth the current scene is loaded again, through the hook if one is
    // set. A negative build index cannot be loaded by number, so then nothing is loaded.
    const int index = engine::SceneManager::GetActiveScene().BuildIndex();
    if (EndPopupHooks::loadScene && index >= 0) {
        EndPopupHooks::loadScene(index);
    } else if (index >= 0) {
        engine::SceneManager::LoadScene(index);
    }
}

// ---- monster index -------------------------------------------------------------------------

void MonsterIndexTabButton::Init(MonsterIndexPopup& popup, MonsterVariant type) {
    // Stores the button in the field because SetActive uses it later; Init therefore has to run
    // first when the field is unset.
    if (!button) button = GetComponent<engine::Button>();
    if (!button) return;
    // Clears earlier listeners so that a repeated Init does not make one click fire several times.
    button->onClick.RemoveAllListeners();
    engine::Ref<MonsterIndexPopup> owner(&popup);
    button->onClick.AddListener([owner, type] {
        if (owner) owner->OnChangeTabClick(type);
    });
}

void MonsterIndexTabButton::SetActive(bool active) {
    // The open tab's button cannot be pressed; only the other tabs react.
    if (button) button->interactable = !active;
    if (auto* image = GetComponentInChildren<engine::Image>()) {
        const std::string& sprite = active ? activeButtonSprite : inactiveButtonSprite;
        if (!sprite.empty()) image->sprite = engine::LoadSprite(sprite);
        image->color = active ? activeColor : inactiveColor;
    }
    targetY = active ? 0.0f : -18.0f;
    auto* rect = GetComponent<engine::RectTransform>();
    // The first call places the tab at its height at once, so the popup does not open with tabs
    // sliding. Later calls only set the target and Update does the moving.
    if (firstShow && rect) {
        rect->anchoredPosition.y = targetY;
        firstShow = false;
    }
}

void MonsterIndexTabButton::Update() {
    // Eases the tab toward its height over about 0.2 s.
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    float& y = rect->anchoredPosition.y;
    const float step = 90.0f * engine::Time::DeltaTime();
    // Moves at 90 units a second: a 0.02 s frame gives a step of 1.8, so the 18 units between the
    // two heights take ten frames. Snapping when the rest fits in one step stops the tab from
    // swinging around its target.
    y = std::fabs(targetY - y) <= step ? targetY : y + (targetY > y ? step : -step);
}

void MonsterIndexTab::Init(MonsterIndexPopup& popup, MonsterVariant variant) {
    unitVariant = variant;
    if (tabButton) tabButton->Init(popup, variant);
}

void MonsterIndexTab::SetActive(bool active) {
    if (content) content->SetActive(active);
    if (tabButton) tabButton->SetActive(active);
}

void MonsterIndexPopup::Awake() {
    BindClose(closeButton.get(), *this);
}

void MonsterIndexPopup::Show() {
    ScalePopup::Show();
    for (auto [variant, tab] : tabs) {
        tab.Init(*this, variant);
        // Every tab fills in parallel, hidden ones included, so switching tabs later does not
        // start any loading.
        StartSequence(AddUnits(variant));
    }
    currentTab = MonsterVariant::Normal;
    // Comes after the Init calls, which may be what finds each tab's button.
    for (auto [variant, tab] : tabs) tab.SetActive(variant == currentTab);
}

// Adds one unit per frame for each sheet row, which spreads the cost of creating them. The list is
// therefore incomplete for the first frames, and UnitCount grows as it fills.
engine::Sequence MonsterIndexPopup::AddUnits(MonsterVariant variant) {
    const auto& rows = Excel::MonsterSheet::Data();
    if (!rows) co_return;
    for (const Excel::MonsterSheet& row : *rows) {
        co_await engine::NextFrame();
        MonsterIndexTab& tab = tabs[variant];
        // Checked after each wait, since the parent can be destroyed between frames; that ends the
        // filling.
        if (!tab.unitTemplate || !tab.unitParent) co_return;
        engine::GameObject* unit = engine::Instantiate(tab.unitTemplate, &tab.unitParent->GetTransform());
        auto* ui = unit ? unit->GetComponent<MonsterIndexUnit>() : nullptr;
        if (!ui) continue;
        if (ui->monsterName) ui->monsterName->text = row.name;
        // White is used for the rarity text when there is no map to ask for a color.
        std::string hex = SmMap::I() ? SmMap::I()->RarityHex(row.rarity) : "FFFFFF";
        if (ui->rarity) ui->rarity->text = "<color=#" + hex + ">" + RarityName(row.rarity) + "</color>";
        if (ui->avatar) {
            const std::string icon = IconOf(row.index, variant);
            if (!icon.empty()) ui->avatar->sprite = engine::LoadSprite(icon);
        }
    }
}

int MonsterIndexPopup::UnitCount(MonsterVariant variant) const {
    const MonsterIndexTab& tab = tabs[variant];
    if (!tab.unitParent) return 0;
    int n = 0;
    // Counts only children that carry the unit component, so other objects under the parent are
    // ignored.
    for (engine::Transform* child : tab.unitParent->GetTransform().Children()) {
        if (child->GetGameObject().GetComponent<MonsterIndexUnit>()) ++n;
    }
    return n;
}

void MonsterIndexPopup::OnChangeTabClick(MonsterVariant variant) {
    // Pressing the open tab changes nothing; otherwise exactly one tab is closed and one opened.
    if (variant == currentTab) return;
    tabs[currentTab].SetActive(false);
    currentTab = variant;
    tabs[currentTab].SetActive(true);
}

// ---- offline earnings ----------------------------------------------------------------------

void OfflineEarningsPopup::Awake() {
    BindClose(okButton.get(), *this);
}

std::string OfflineEarningsPopup::RowText(const SmPlayerController::OfflineEarning& row) {
    const auto [index, variant] = Monster::GetIndexAndVariantFromId(row.id);
    // Only the displayed time is capped, not the money. With a cap of 3600, an absence of 5000
    // seconds reads "60:00". Clamping first also keeps the value small before the cast to int.
    const int64_t capped =
        std::clamp<int64_t>(row.seconds, 0, Excel::StealModeSetting::maxOfflineEarningTime);
    return Monster::GetName(index, variant) + "   " + SmUIManager::ToTimeText(static_cast<int>(capped)) +
           "   <color=\"green\">" + Bramble::Fu::ToMoneyText(row.money) + "</color>";
}

// Lists up to MAX_ROWS paying rows and sums the others into one closing line. With 8 paying rows,
// six are listed and the last two are added up under "and more".
void OfflineEarningsPopup::SetRows(const std::vector<SmPlayerController::OfflineEarning>& rows,
                                   int64_t paid) {
    int shown = 0;
    int64_t rest = 0;
    for (const auto& row : rows) {
        if (row.money <= 0) continue;
        if (shown >= MAX_ROWS) {
            rest += row.money;
            continue;
        }
        engine::GameObject* made = rowTemplate && rowsParent
                                       ? engine::Instantiate(rowTemplate, &rowsParent->GetTransform())
                                       : nullptr;
        if (auto* text = made ? made->GetComponentInChildren<engine::Text>() : nullptr)
            text->text = RowText(row);
        if (auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr) {
            // Rows are placed by hand, 58 units apart and downward: the first at 0, the sixth at
            // -290.
            rect->anchoredPosition.y = -58.0f * static_cast<float>(shown);
        }
        ++shown;
    }
    // Here shown equals MAX_ROWS, so the closing line lands at -348, just under the sixth row.
    if (rest > 0 && rowTemplate && rowsParent) {
        engine::GameObject* made = engine::Instantiate(rowTemplate, &rowsParent->GetTransform());
        if (auto* text = made->GetComponentInChildren<engine::Text>()) {
            text->text = "and more   <color=\"green\">" + Bramble::Fu::ToMoneyText(rest) + "</color>";
        }
        if (auto* rect = made->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = -58.0f * shown;
    }
    // The total is the amount actually paid, passed in by the caller, not a sum of the rows. The
    // multiplier is only printed beside it and is not applied here.
    std::string total = "TOTAL  " + Bramble::Fu::ToMoneyText(paid);
    const float multi = SmMap::I() ? SmMap::I()->CashMulti() : 1.0f;
    if (multi != 1.0f) total += "  <color=#A066F5>(x" + Bramble::NumberText::Format(multi, 7) + ")</color>";
    if (totalText) totalText->text = total;
}
