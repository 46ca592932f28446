// The level variants' settings, as scene files set them.
#include "game/parkour/variants/VariantTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/variants/ColorBlockLevel.h"
#include "game/parkour/variants/RandomStageLevel.h"
#include "game/services/InstanceColor.h"

// Lists only the settings. The cycle's state, such as currFadeTime and correctColorIdx, is left
// out because Start and the deals fill it in.
REGISTER_COMPONENT(ColorBlockLevel, field("fadeTime", &ColorBlockLevel::fadeTime),
                   field("size", &ColorBlockLevel::size), field("baseCube", &ColorBlockLevel::baseCube),
                   field("colors", &ColorBlockLevel::colors), field("cubes", &ColorBlockLevel::cubes),
                   field("symbols", &ColorBlockLevel::symbols),
                   field("symbolSprites", &ColorBlockLevel::symbolSprites));
// The names of the laid stages are not a setting, since Init rebuilds them.
REGISTER_COMPONENT(RandomStageLevel, field("stages", &RandomStageLevel::stages),
                   field("stageMaxNumber", &RandomStageLevel::stageMaxNumber));

// Gathers both registrations under the function the header declares.
REGISTRATION_MODULE(RegisterVariantTypes, ColorBlockLevel, RandomStageLevel);
