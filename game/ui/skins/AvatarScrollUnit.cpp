/*
 * Keeps the id and callback given to Init, and hands that id to the callback when the object's
 * button is clicked.
 */
#include "game/ui/skins/AvatarScrollUnit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/ui/popups/ButtonBinding.h"

void AvatarScrollUnit::Awake() {
    BindClick(GetComponent<engine::Button>(), *this, &AvatarScrollUnit::OnClick);
}

void AvatarScrollUnit::SetLock(bool locked) {
    if (lockIcon) lockIcon->SetActive(locked);
}

void AvatarScrollUnit::SetNewTag(bool shown) {
    if (newTag) newTag->SetActive(shown);
}

void AvatarScrollUnit::Init(int id, const std::string& avatarSprite, std::function<void(int id)> onSelected) {
    ID = id;
    onUnitSelected = std::move(onSelected);
    // The id and callback are already set here, so a unit without a picture can still be selected.
    if (!avatar) return;
    avatar->sprite = engine::LoadSprite(avatarSprite);
    avatar->SetNativeSize();
}

void AvatarScrollUnit::OnClick() {
    if (onUnitSelected) onUnitSelected(ID);
}
