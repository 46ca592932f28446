#pragma once
// Registers the runners' content types (routes, runner controllers) for scene and asset files.
void RegisterAITypes();
