#pragma once
// Registers the parkour level variants (the colour-block board, the random stage) for scene files.
void RegisterVariantTypes();
