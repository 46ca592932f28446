#pragma once
// Registers the profile and settings popups and the avatar widgets for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterProfileTypes();
