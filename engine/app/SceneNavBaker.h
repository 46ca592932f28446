#pragma once
// Builds the navigation mesh of a scene from its static colliders when it loads: boxes and
// triangle meshes that are solid, enabled and not carried by a dynamic body or a character.
// Only scenes holding a NavMeshSurface get a mesh; any other load clears the active one.
#include "engine/nav/NavMeshBuildInput.h"

namespace engine {

class Scene;

class SceneNavBaker {
public:
    // Listens to scene loads from now on (idempotent).
    static void Install();
    // Builds (or clears) the active mesh for the loaded scenes now.
    static void Bake();
    // The static geometry of the loaded scenes that a bake builds from.
    static NavMeshBuildInput StaticGeometry();
};

}  // namespace engine
