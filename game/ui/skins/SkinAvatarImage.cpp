/*
 * On enable, loads the picture of the skin given by type and id; an empty skin list leaves the
 * image unchanged.
 */
#include "game/ui/skins/SkinAvatarImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/RefData.h"

void SkinAvatarImage::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    const RefData* ref = RefData::I();
    if (!image || !ref || ref->GetSkinInfos(type).empty()) return;
    image->sprite = engine::LoadSprite(ref->GetSkinInfo(type, id).avatar);
}
