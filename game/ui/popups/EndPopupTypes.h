#pragma once
// Registers the end-of-level and lose popups for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterEndPopupTypes();
