/*
 * Puts a character skin's picture on an avatar image and its shadow, reading the player's avatar
 * id from the profile on enable and again for every loaded widget and name text in RefreshAll.
 */
#include "game/ui/profile/AvatarUI.h"

#include "engine/core/SceneManager.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/ui/profile/PlayerNameText.h"

void AvatarUI::SetAvatar(int avatarId) {
    const RefData* ref = RefData::I();
    if (!ref || ref->characterInfos.empty()) return;
    const std::string& picture = ref->GetSkinInfo(SkinType::Character, avatarId).avatar;
    for (engine::Image* image : {avatar.get(), shadow.get()}) {
        if (!image) continue;
        // Starting from an empty sprite drops whatever the previous one carried besides its name.
        image->sprite = engine::Sprite{};
        image->sprite.name = picture;
    }
}

void AvatarUI::OnEnable() {
    SetAvatar(UserData::Cache().avatarId);
}

void AvatarUI::RefreshAll() {
    int id = UserData::Cache().avatarId;
    for (AvatarUI* widget : engine::SceneManager::FindObjectsOfType<AvatarUI>()) widget->SetAvatar(id);
    for (PlayerNameText* name : engine::SceneManager::FindObjectsOfType<PlayerNameText>()) name->Refresh();
}
