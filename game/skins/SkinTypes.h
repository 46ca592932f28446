#pragma once
// Registers the character skin's components for scene and template files.
void RegisterSkinTypes();
