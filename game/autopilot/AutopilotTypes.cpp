// The autopilot's content types, as scene files set them.
#include "game/autopilot/AutopilotTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/autopilot/AutopilotHint.h"

// The quoted names are the keys scene files use, so a member can be renamed freely, but changing a
// string breaks scenes that set it.
REGISTER_COMPONENT(AutopilotHint, field("scale", &AutopilotHint::scale),
                   field("waitFor", &AutopilotHint::waitFor),
                   field("waitPosition", &AutopilotHint::waitPosition),
                   field("waitRadius", &AutopilotHint::waitRadius));

REGISTRATION_MODULE(RegisterAutopilotTypes, AutopilotHint);
