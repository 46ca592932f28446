#pragma once
// Builds the Bullet shape for a collider's description at the object's world scale.
#include <memory>
#include <string>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/math/Vector.h"
#include "engine/physics/ColliderShape.h"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null when there is no usable geometry
    std::unique_ptr<btTriangleMesh> mesh;     // the triangles a mesh shape refers to
    Vector3 offset;                           // shape centre in the object's unscaled frame, m
    std::string problem;                      // why there is no shape, when that is a fault
};

BuiltShape BuildShape(const ColliderShape& description, const Vector3& lossyScale);

}  // namespace engine::detail
