/*
 * Lets the player browse skins by tab, preview them on the home character, and equip or unlock
 * them. Each tab keeps a showingId, the skin being looked at, while the profile holds the one
 * worn; the frame marks the first and the tick the second. Changes of tab or selection go through
 * RefreshSelected, which moves the frame, rebuilds the character and chooses the buttons. Closing
 * rebuilds the character without the previewed ids.
 */
#include "game/ui/skins/SkinPopup.h"

#include <vector>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/data/Const.h"
#include "game/data/UserData.h"
#include "game/ui/home/HomeManager.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/ProfileSave.h"
#include "game/ui/popups/UIManager.h"
#include "game/ui/skins/MysteryPopup.h"

void SkinPopup::Awake() {
    // The button's normal look is remembered here, because RefreshButton overwrites it while the
    // shown skin is worn.
    if (equipBtnImage) {
        equipSprite = equipBtnImage->sprite;
        equipColor = equipBtnImage->color;
    }
    BindClick(equipBtn.get(), *this, &SkinPopup::EquipClick);
    BindClick(unlockBtn.get(), *this, &SkinPopup::UnlockByAds);
    BindClick(openBtn.get(), *this, &SkinPopup::OpenClick);
    BindClose(closeButton.get(), *this);
}

// ---- opening and tabs -----------------------------------------------------------------------

void SkinPopup::Show() {
    if (IsOpen()) return;
    HomePopup::Show();
    // A popup shown again starts on the Character tab like a fresh copy.
    currentTab = nullptr;
    for (auto [kind, tab] : tabs) {
        tab.SetType(*this, kind);
        tab.SetActive(false);
    }
    // currentTab was cleared above; otherwise ChangeTab would return early when the popup was last
    // closed on this tab.
    ChangeTab(tabs[SkinType::Character]);
}

void SkinPopup::ChangeTab(SkinSelectionTab& tab) {
    if (&tab == currentTab) return;
    if (currentTab) currentTab->SetActive(false);
    currentTab = &tab;
    engine::EventLog::Write("skin_tab", {{"kind", SkinTypeName(tab.type)}});
    tab.SetActive(true);
    // Units are built the first time a tab is opened and then reused. This has to come before the
    // refresh below, which looks up units to carry the frame and the tick.
    if (tab.units.empty()) tab.CreateUnit(*this);
    RefreshSelected();
    MoveTickToEquip(-1);
    if (HomeManager* home = HomeManager::I()) home->MoveBySkinPopup(tab.type);
}

void SkinPopup::OnChangeTabClick(SkinType skinType) {
    ChangeTab(tabs[skinType]);
}

// ---- selection ------------------------------------------------------------------------------

void SkinPopup::PutOn(engine::RectTransform* marker, AvatarScrollUnit* unit) {
    if (!marker || !unit) return;
    // One frame and one tick serve all units, so the marker is moved under the chosen unit rather
    // than created again. It becomes the last child and sits at its anchor point.
    marker->GetGameObject().SetActive(true);
    marker->GetTransform().SetParent(&unit->GetTransform(), false);
    marker->SetAsLastSibling();
    marker->anchoredPosition = {0, 0};
}

void SkinPopup::RefreshSelected() {
    if (!currentTab) return;
    PutOn(selectedFrame.get(), currentTab->ShowingUnit());
    CheckAndChangePlayer(false);
    RefreshButton();
}

void SkinPopup::MoveTickToEquip(int equipId) {
    if (!currentTab) return;
    // A negative id stands for the skin the profile has on for this tab's kind.
    if (equipId < 0) equipId = UserData::Cache().GetSkinSelectionData(currentTab->type).CurrentId();
    PutOn(tickIcon.get(), currentTab->Unit(equipId));
}

void SkinPopup::CheckAndChangePlayer(bool onClose) {
    HomeManager* home = HomeManager::I();
    if (!home) return;
    // Without ids the home scene is not told about the preview, so skins that were only looked at
    // are left behind.
    if (onClose) {
        home->CreateCharacter();
        return;
    }
    std::vector<int> ids;
    // Every tab contributes its shown skin, not just the open one, so the preview combines the
    // choices of all tabs.
    for (auto [kind, tab] : tabs) ids.push_back(tab.showingId);
    home->CreateCharacter(ids);
}

void SkinPopup::RefreshButton() {
    if (!currentTab) return;
    AvatarScrollUnit* unit = currentTab->ShowingUnit();
    // The lock icon itself is the state read here, so SetLock must run before this method for a
    // new unlock to count.
    bool locked = unit && unit->Lock();
    bool mystery =
        locked && currentTab->type == SkinType::Character && currentTab->showingId == Const::MYSTERY_SKIN;
    auto show = [](auto& ref, bool shown) {
        if (ref) ref->GetGameObject().SetActive(shown);
    };
    // One of three cases applies: the locked mystery skin shows its text and the open button,
    // another locked skin shows the unlock button, and anything else shows the equip button.
    show(unlockText, mystery);
    show(openBtn, mystery);
    show(unlockBtn, locked && !mystery);
    show(equipBtn, !locked);
    if (mystery) {
        if (unlockText) unlockText->text = MYSTERY_TEXT;
        openAction = [] {
            if (PopupManager* popups = PopupManager::I()) popups->ShowBP<MysteryPopup>();
        };
    }
    if (!locked && equipBtn) {
        bool worn =
            UserData::Cache().GetSkinSelectionData(currentTab->type).CurrentId() == currentTab->showingId;
        // A skin already worn leaves the button visible but disabled, with the disabled sprite and
        // colour.
        equipBtn->interactable = !worn;
        if (equipBtnImage) {
            equipBtnImage->sprite = worn ? disableSprite : equipSprite;
            equipBtnImage->color = worn ? disableColor : equipColor;
        }
    }
}

// ---- buttons --------------------------------------------------------------------------------

void SkinPopup::EquipClick() {
    if (!currentTab) return;
    SkinSelectionData& selection = UserData::Cache().GetSkinSelectionData(currentTab->type);
    // Nothing is saved or logged for a skin that is already worn or not owned.
    if (selection.CurrentId() == currentTab->showingId || !selection.GetOwned(currentTab->showingId)) return;
    selection.equipId = currentTab->showingId;
    SaveProfile("skin worn");
    engine::EventLog::Write("skin_equipped",
                            {{"kind", SkinTypeName(currentTab->type)}, {"id", currentTab->showingId}});
    // The tick looks up the worn id in the profile, so equipId has to be set before this call.
    MoveTickToEquip(-1);
    RefreshButton();
    CheckAndChangePlayer(false);
}

void SkinPopup::UnlockByAds() {
    UIManager* ui = UIManager::I();
    if (!currentTab || !ui) return;
    // The kind and id are copied at the tap, so the reward goes to the skin that was offered even
    // if another is showing when the video ends.
    SkinType kind = currentTab->type;
    int id = currentTab->showingId;
    engine::Ref<SkinPopup> self(this);
    ui->CheckAndShowReward(
        [self, kind, id] {
            // The profile is updated whether or not the popup still exists; only the redraw below
            // depends on it.
            UserData& user = UserData::Cache();
            user.UnlockSkin(kind, id, true);
            SaveProfile("skin unlocked");
            engine::EventLog::Write("skin_unlocked", {{"kind", SkinTypeName(kind)}, {"id", id}});
            // The video may have outlived the popup, or the player may have changed tabs.
            if (self && self->currentTab && self->currentTab->type == kind &&
                self->currentTab->showingId == id)
                self->OnUnlockCompleted();
        },
        UNLOCK_PLACEMENT, std::string(SkinTypeName(kind)) + std::to_string(id));
}

void SkinPopup::OnUnlockCompleted() {
    if (!currentTab) return;
    // The unit's lock goes first, because RefreshButton decides from it whether to offer
    // equipping.
    if (AvatarScrollUnit* unit = currentTab->ShowingUnit()) unit->SetLock(false);
    MoveTickToEquip(-1);
    RefreshButton();
    CheckAndChangePlayer(false);
}

void SkinPopup::OpenClick() {
    // The action is copied before closing, so running it afterwards does not rely on this popup's
    // own member.
    std::function<void()> action = openAction;
    Close(true);
    if (action) action();
}

// ---- closing --------------------------------------------------------------------------------

void SkinPopup::Close(bool withAnim) {
    // A second call while closed must not rebuild the character or shake the home button again.
    if (!IsOpen()) return;
    HomePopup::Close(withAnim);
    CheckAndChangePlayer(true);
    // An empty value takes the place of the skin kind that ChangeTab passes, meaning no tab is
    // being viewed.
    if (HomeManager* home = HomeManager::I()) home->MoveBySkinPopup(std::nullopt);
    if (HomeUI* home = HomeUI::I()) home->DOShakeSkinButton();
}
