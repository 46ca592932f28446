// The character skin, as the character templates set it.
#include "game/skins/SkinTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/skins/CharacterSkin.h"
#include "game/skins/SkinPartParents.h"

// Written in files as {"items": [character, backpack, face, pet]}, object references or null.
REGISTER_STRUCT_AS(SkinPartParents, SkinPartParents, field("items", &SkinPartParents::items));

REGISTER_COMPONENT(CharacterSkin, field("partParents", &CharacterSkin::partParents),
                   field("rend", &CharacterSkin::rend), field("weaponParent", &CharacterSkin::weaponParent),
                   field("petSpeed", &CharacterSkin::petSpeed));

REGISTRATION_MODULE(RegisterSkinTypes, SkinPartParents, CharacterSkin);
