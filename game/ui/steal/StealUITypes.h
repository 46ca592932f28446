#pragma once
// Registers the steal mode's interface types (HUD, action panel, popups, tutorial).
void RegisterStealUITypes();
