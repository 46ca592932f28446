/*
 * Looks up an object's MeshRenderer and returns it through the base component type.
 */
#include "game/parkour/obstacles/RendererLookup.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

engine::Component* FindMeshRenderer(const engine::GameObject& object) {
    return object.GetComponent<engine::MeshRenderer>();
}
