#pragma once
// Registers the rendering components, the Material asset and their enums with the content
// registry. Call once at start-up, before content is loaded.
namespace engine {
void RegisterRenderTypes();
}
