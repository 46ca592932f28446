/*
 * Fills one tab of the skin popup and tracks the skin on show in it. SetType has to run first,
 * since CreateUnit builds its entries from the list and the kind stored there. A click on an entry
 * travels through the popup back to OnUnitSelected, which stores the id and asks the popup to
 * refresh.
 */
#include "game/ui/skins/SkinSelectionTab.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/ui/popups/ProfileSave.h"
#include "game/ui/skins/SkinPopup.h"

void SkinSelectionTab::SetType(SkinPopup& popup, SkinType kind) {
    skinPopup = &popup;
    type = kind;
    if (const RefData* ref = RefData::I()) infos = ref->GetSkinInfos(kind);
    showingId = UserData::Cache().GetSkinSelectionData(kind).CurrentId();
    if (skinTabButton) skinTabButton->Init(popup, kind);
}

void SkinSelectionTab::SetActive(bool active) {
    if (scroll) scroll->GetGameObject().SetActive(active);
    if (skinTabButton) skinTabButton->SetActive(active);
}

void SkinSelectionTab::CreateUnit(SkinPopup& popup) {
    if (!scroll || !scroll->content) return;
    engine::Transform& content = scroll->content->GetTransform();
    const SkinSelectionData& selection = UserData::Cache().GetSkinSelectionData(type);
    engine::Ref<SkinPopup> owner(&popup);
    SkinType kind = type;
    for (int id = 0; id < static_cast<int>(infos.size()); ++id) {
        engine::GameObject* made = engine::Instantiate(popup.avatarScrollUnitTemplate, &content);
        auto* unit = made ? made->GetComponent<AvatarScrollUnit>() : nullptr;
        if (!unit) {
            engine::Log::Error("SkinPopup: the entry template makes no AvatarScrollUnit");
            // Stopping at the first failure keeps units without gaps, so an entry's index still
            // equals its id.
            return;
        }
        made->SetName("Skin" + std::to_string(id));
        // The click holds the popup and the kind and looks the tab up again, so it does nothing
        // once the popup is gone.
        unit->Init(id, infos[static_cast<size_t>(id)].avatar, [owner, kind](int selected) {
            if (owner) owner->Tab(kind).OnUnitSelected(selected);
        });
        units.emplace_back(unit);
    }
    for (const auto& unit : units) {
        // Skin 0 never carries the tag, even if newId is 0.
        unit->SetNewTag(unit->ID > 0 && unit->ID == selection.newId);
        unit->SetLock(!selection.GetOwned(unit->ID));
    }
}

void SkinSelectionTab::OnUnitSelected(int id) {
    showingId = id;
    AvatarScrollUnit* unit = Unit(id);
    if (id > 0 && unit && unit->NewTagShown()) {
        unit->SetNewTag(false);
        UserData& user = UserData::Cache();
        // No entry has the id -1, so the tag stays away when the entries are next built.
        user.GetSkinSelectionData(type).newId = -1;
        SaveProfile("new tag seen");
    }
    if (skinPopup) skinPopup->RefreshSelected();
}

AvatarScrollUnit* SkinSelectionTab::ShowingUnit() const {
    return Unit(showingId);
}

AvatarScrollUnit* SkinSelectionTab::Unit(int id) const {
    // With 5 entries the ids 0 to 4 pass; before CreateUnit every id gives null.
    if (id < 0 || id >= static_cast<int>(units.size())) return nullptr;
    return units[static_cast<size_t>(id)].get();
}
