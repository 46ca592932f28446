#pragma once
// Where each kind of skin part is attached on a character model: one object per SkinType, in
// kind order. Only the backpack's and the pet's are used; the others may be empty.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/data/SkinType.h"
#include "game/lib/core/EnumResource.h"
#include "game/lib/core/EnumValues.h"

BRAMBLE_ENUM_VALUES(SkinType, Character, Backpack, Face, Pet)

using SkinPartParents = Bramble::EnumResource<SkinType, engine::Ref<engine::GameObject>>;
