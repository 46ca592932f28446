// The level pieces' settings, as scene files set them.
#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/level/Checkpoint.h"

REGISTER_COMPONENT(Checkpoint, field("aiBehaviors", &Checkpoint::aiBehaviors),
                   field("index", &Checkpoint::index));

REGISTRATION_MODULE(RegisterLevelTypes, Checkpoint);
