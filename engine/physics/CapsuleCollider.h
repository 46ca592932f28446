#pragma once
// A capsule along one local axis. `height` is end to end (caps included); a height below twice
// the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center;       // local offset, m
    float radius = 0.5f;  // m, before the object's scale
    float height = 2.0f;  // m, end to end
    int direction = 1;    // axis: 0 x, 1 y, 2 z

    ColliderShape Describe() const override;
};

}  // namespace engine
