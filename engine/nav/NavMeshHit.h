#pragma once
// The answer of a point or ray query on a navigation mesh.
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;    // the point found on the mesh, m
    Vector3 normal;      // Raycast: the blocking edge's outward normal (horizontal); zero otherwise
    float distance = 0;  // from the query's origin to `position`, m
    bool hit = false;
};

}  // namespace engine
