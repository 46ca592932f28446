// The runners' content types (routes and the runner controllers), as asset and template files
// set them.
#include "game/parkour/ai/AITypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/ai/AIBehavior.h"
#include "game/parkour/ai/ColorBlockAIController.h"
#include "game/parkour/ai/FollowStepAIController.h"

REGISTER_STRUCT(Footprint, field("pos", &Footprint::pos), field("isJump", &Footprint::isJump));
REGISTER_ASSET(AIBehavior, field("footprints", &AIBehavior::footprints));
REGISTER_COMPONENT(FollowStepAIController);
REGISTER_COMPONENT(ColorBlockAIController);

REGISTRATION_MODULE(RegisterAITypes, Footprint, AIBehavior, FollowStepAIController, ColorBlockAIController);
