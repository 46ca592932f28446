#pragma once
// Registers the popup framework's components for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterPopupTypes();
