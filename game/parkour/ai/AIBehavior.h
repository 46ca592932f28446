#pragma once
// A recorded way of running from one checkpoint toward the next: footprints in the local space
// of the checkpoint that owns the route, some of them jump points. Authored content
// (content/assets/AIBehavior_*.json, written by the course generator), read-only at run time;
// runners and the autopilot read it and never change it.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

struct Footprint {
    engine::Vector3 pos;  // in the owning checkpoint's local space
    bool isJump = false;  // the runner jumps when it reaches this point

    // `pos` in world space: the checkpoint's position, rotation and scale applied.
    engine::Vector3 GetPos(const engine::Transform& checkpoint) const;
};

class AIBehavior {
public:
    std::vector<Footprint> footprints;
};
