#pragma once
// Marks a scene as walkable by agents: when a scene holding a NavMeshSurface loads, a
// navigation mesh is built from its static colliders and made active. Scenes without one have
// no mesh, so levels that need no agents pay nothing at load.
#include "engine/core/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    bool bakeOnLoad = true;  // false: the scene builds its own mesh (or none) in code
};

}  // namespace engine
