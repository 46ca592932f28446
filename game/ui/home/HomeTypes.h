#pragma once
// Registers the home screen, the level selections, the loading overlay and the scene
// transition screen for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterHomeTypes();
