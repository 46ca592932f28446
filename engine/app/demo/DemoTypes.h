#pragma once
// Registers the engine demo's components (runner, camera, popup) for content files.
namespace engine {
void RegisterDemoTypes();
}
