#pragma once
// A path over a navigation mesh: the corner points to walk through, and whether it reaches
// the place asked for.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // ends at the destination
    Partial,   // the destination cannot be reached; ends at the reachable point nearest to it
    Invalid,   // no path: the start or the destination is not on the mesh
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // World positions on the mesh, the start first and the end last; empty when Invalid.
    std::vector<Vector3> corners;

    // Length along the corners, m.
    float Length() const;
};

}  // namespace engine
