/*
 * Turns a collider description and its transform's scale into a Bullet shape, with the scale baked
 * into the dimensions. Box, sphere and capsule sizes use the scale's magnitude, while the centre
 * offset and mesh vertices keep its sign, so mirroring moves them. A mesh takes its own path and
 * can come back with no shape, with or without a problem text.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/Convert.h"

namespace engine::detail {
namespace {

// NaN and infinity become 0, so a bad size collapses to zero instead of reaching Bullet.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(Finite(v.x)), std::fabs(Finite(v.y)), std::fabs(Finite(v.z))};
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int direction) {
    // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives a cylinder
    // of 1. A height below the diameter clamps to 0, which leaves a sphere.
    float cylinder = std::max(0.0f, height - 2.0f * radius);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

BuiltShape BuildMesh(const ColliderShape& d, const Vector3& scale) {
    BuiltShape out;
    // No triangles yet (the mesh is filled in after the component is added): nothing to
    // build and nothing wrong.
    if (!d.vertices || !d.triangles || d.triangles->empty()) return out;
    const auto& v = *d.vertices;
    const auto& t = *d.triangles;
    if (t.size() % 3 != 0) {
        out.problem = "the triangle list is not a multiple of three indices";
        return out;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (size_t i = 0; i < t.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            // Checked before the triangle's vertices are read; the half-filled mesh is dropped on
            // return.
            if (t[i + k] < 0 || static_cast<size_t>(t[i + k]) >= v.size()) {
                out.problem = "triangle index " + std::to_string(t[i + k]) + " is outside the vertex list";
                return out;
            }
        }
        auto at = [&](int index) { return ToBt(Vector3::Scale(v[index], scale)); };
        mesh->addTriangle(at(t[i]), at(t[i + 1]), at(t[i + 2]), false);
    }
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
    // The shape keeps a pointer to this mesh rather than a copy, so the mesh must live as long as
    // the shape.
    out.mesh = std::move(mesh);
    return out;
}

}  // namespace

BuiltShape BuildShape(const ColliderShape& d, const Vector3& lossyScale) {
    Vector3 scale = Abs(lossyScale);
    if (d.kind == ColliderShape::Kind::Mesh) return BuildMesh(d, lossyScale);

    BuiltShape out;
    out.offset = Vector3::Scale(d.center, lossyScale);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 half = Vector3::Scale(Abs(d.size), scale) * 0.5f;
            // Bullet trims the rounded-corner margin of thin boxes itself, so a 5 cm wall keeps
            // its thickness.
            out.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere can't stretch, so the largest axis wins: scale (1, 3, 2) triples the
            // radius.
            float s = std::max({scale.x, scale.y, scale.z});
            out.shape = std::make_unique<btSphereShape>(std::fabs(Finite(d.radius)) * s);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float along = scale[axis];
            // The two axes other than the capsule's own. For axis 1 and scale (1, 3, 2), height
            // grows by 3 and radius by max(2, 1) = 2.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::fabs(Finite(d.radius)) * across;
            float height = std::fabs(Finite(d.height)) * along;
            out.shape = MakeCapsule(radius, height, axis);
            break;
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    return out;
}

}  // namespace engine::detail
