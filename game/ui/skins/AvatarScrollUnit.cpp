#include "game/ui/skins/AvatarScrollUnit.h"

#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"

void AvatarScrollUnit::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<AvatarScrollUnit> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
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
    if (!avatar) return;
    avatar->sprite = engine::TextureLibrary::Load(avatarSprite);
    avatar->SetNativeSize();
}

void AvatarScrollUnit::OnClick() {
    if (onUnitSelected) onUnitSelected(ID);
}
