#pragma once
// Registers the UI toolkit's components, structs and enums with the content registry, so
// layouts are authored in scene and template files. Call once at start-up.
namespace engine {
void RegisterUITypes();
}
