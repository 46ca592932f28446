#pragma once
// What a ray or sphere cast hit.
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;       // world contact point, m
    Vector3 normal;      // surface normal at the point, facing the caster
    float distance = 0;  // from the origin along the direction to the hit, m
    Collider* collider = nullptr;
    int triangleIndex = -1;  // the mesh triangle hit, -1 for other shapes

    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

}  // namespace engine
