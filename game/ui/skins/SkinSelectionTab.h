#pragma once
// One tab of the skin popup: the kind's scroll list of entries, its tab button, and the skin
// on show. Entries are built the first time the tab opens.
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/SkinInfo.h"
#include "game/data/SkinType.h"
#include "game/ui/skins/AvatarScrollUnit.h"
#include "game/ui/skins/SkinTabButton.h"

class SkinPopup;

struct SkinSelectionTab {
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<SkinTabButton> skinTabButton;
    SkinType type = SkinType::Character;
    std::vector<SkinInfo> infos;
    std::vector<engine::Ref<AvatarScrollUnit>> units;
    int showingId = 0;
    engine::Ref<SkinPopup> skinPopup;

    // The kind, its skins, the worn one on show, and the tab button calling the popup.
    void SetType(SkinPopup& popup, SkinType kind);
    void SetActive(bool active);
    // One entry per skin from the popup's template, with its lock and new tags.
    void CreateUnit(SkinPopup& popup);
    void OnUnitSelected(int id);
    // The entry of the skin on show; null before the entries exist.
    AvatarScrollUnit* ShowingUnit() const;
    AvatarScrollUnit* Unit(int id) const;
};
