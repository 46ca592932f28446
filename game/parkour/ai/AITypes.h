#pragma once
// Registers the runners' content types (routes) for scene and asset files.
void RegisterAITypes();
