/*
 * Shows one skin and, after a rewarded video, gives it to the player. Set chooses the skin and
 * which button group is visible, a click on the watch button starts the video, and its callback
 * runs UnlockSkin, which grants the skin and closes the popup. A showing without a pick-up goes
 * straight to the profile.
 */
#include "game/ui/skins/UnlockSkinPopup.h"

#include <algorithm>
#include <string>

#include "engine/automation/EventLog.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/control/PlayerController.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/ProfileSave.h"
#include "game/ui/popups/UIManager.h"

void UnlockSkinPopup::Awake() {
    BindClick(watchButton.get(), *this, &UnlockSkinPopup::UnlockByAds);
    BindClose(okButton.get(), *this);
    BindClose(closeButton.get(), *this);
    // Every showing names another icon: room for the longest now, so that no offer in play
    // builds a name.
    if (const RefData* ref = RefData::I(); ref && avatar) {
        size_t longest = 0;
        for (SkinType kind : SKIN_TYPES)
            for (const SkinInfo& info : ref->GetSkinInfos(kind))
                longest = std::max(longest, info.avatar.size());
        avatar->sprite.name.reserve(longest);
    }
}

void UnlockSkinPopup::Set(SkinType skinType, int skinId, bool needWatchAds) {
    type = skinType;
    id = skinId;
    // With no skins loaded for the kind, the previous icon stays.
    if (avatar)
        if (const RefData* ref = RefData::I(); ref && !ref->GetSkinInfos(type).empty())
            engine::LoadSprite(ref->GetSkinInfo(type, id).avatar, avatar->sprite);
    if (watchAdsGroup) watchAdsGroup->SetActive(needWatchAds);
    if (okGroup) okGroup->SetActive(!needWatchAds);
    engine::EventLog::Write("skin_offer",
                            {{"kind", SkinTypeName(type)}, {"id", id}, {"watch", needWatchAds}});
}

void UnlockSkinPopup::Set(Item& offer) {
    // The other Set leaves item untouched, so a won skin relies on Recycle having dropped the last
    // pick-up.
    item = &offer;
    Set(offer.type, offer.id, true);
}

void UnlockSkinPopup::Show() {
    if (IsOpen()) return;
    ScalePopup::Show();
    // Done after the base Show, so this anchor is the one that remains.
    if (root)
        if (auto* rect = root->GetComponent<engine::RectTransform>()) rect->anchorMin = {0, 0};
}

void UnlockSkinPopup::Recycle() {
    type = SkinType::Character;
    id = 0;
    item.reset();
}

void UnlockSkinPopup::UnlockByAds() {
    UIManager* ui = UIManager::I();
    if (!ui) return;
    // The video ends later, so the callback holds a Ref and does nothing if the popup is gone by
    // then.
    engine::Ref<UnlockSkinPopup> self(this);
    ui->CheckAndShowReward(
        [self] {
            if (self) self->UnlockSkin();
        },
        UNLOCK_PLACEMENT, std::string(SkinTypeName(type)) + std::to_string(id));
}

void UnlockSkinPopup::UnlockSkin() {
    // A live pick-up does the unlocking and the model change itself, with the same short delay.
    if (item) {
        item->UnlockAndChangeSkin(type, id, CHANGE_DELAY);
    } else {
        // The pick-up went while the video played (a respawn clears a checkpoint's offers): the
        // player still gets what the video paid for.
        UserData::Cache().UnlockSkin(type, id, true);
        SaveProfile("skin unlocked in a level");
        if (auto* player = engine::FindObjectOfType<PlayerController>())
            player->ChangeSkinWithFx(CHANGE_DELAY);
    }
    // Written while type and id still name the skin, since Recycle resets both.
    engine::EventLog::Write("skin_unlocked", {{"kind", SkinTypeName(type)}, {"id", id}});
    Close(true);
}
