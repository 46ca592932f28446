#pragma once
// Registers the player's controller and the jump button for content files.
void RegisterControlTypes();
