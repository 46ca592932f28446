#pragma once
// Registers the skin shop, the daily gift and the single-skin popup for scene and template files.
#include "engine/assets/ComponentRegistry.h"

void RegisterSkinShopTypes();
