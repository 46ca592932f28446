#pragma once
// Registers the in-game HUD and its hint animation for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterHudTypes();
