#pragma once
// Registers the application shell's scene helpers for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterAppTypes();
