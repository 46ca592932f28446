#pragma once
// A sphere; its radius grows with the largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;       // local offset, m
    float radius = 0.5f;  // m, before the object's scale

    ColliderShape Describe() const override;
};

}  // namespace engine
