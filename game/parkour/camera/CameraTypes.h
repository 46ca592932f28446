#pragma once
// Registers the parkour camera's components for scene and template files.
void RegisterCameraTypes();
