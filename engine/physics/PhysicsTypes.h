#pragma once
// Registers the colliders, the character controller, rigid bodies and hinges with the content
// registry. Call once at start-up.
namespace engine {
void RegisterPhysicsTypes();
}
