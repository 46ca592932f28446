#pragma once
// Registers the steal mode's content types (components, sheets, assets).
void RegisterStealTypes();
