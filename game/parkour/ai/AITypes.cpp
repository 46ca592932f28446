// The runners' content types, as asset files set them.
#include "game/parkour/ai/AITypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/ai/AIBehavior.h"

REGISTER_STRUCT(Footprint, field("pos", &Footprint::pos), field("isJump", &Footprint::isJump));
REGISTER_ASSET(AIBehavior, field("footprints", &AIBehavior::footprints));

REGISTRATION_MODULE(RegisterAITypes, Footprint, AIBehavior);
