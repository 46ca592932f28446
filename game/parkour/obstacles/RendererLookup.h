#pragma once
// The object's MeshRenderer as a plain component, for files that also need the physics headers:
// the render and physics layers each declare an engine::Bounds, so one file cannot include both
// MeshRenderer.h and Collider.h.
namespace engine {
class Component;
class GameObject;
}  // namespace engine

engine::Component* FindMeshRenderer(const engine::GameObject& object);
