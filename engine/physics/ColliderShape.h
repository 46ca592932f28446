#pragma once
// The geometry a collider asks the physics world to build, in the object's local space and
// before the object's scale. The world rebuilds a collider's shape when this (or the object's
// scale) changed at a sync that looks at the collider: after it moved, after
// Collider::TuningChanged() or at Physics::SyncTransforms(); so tuning fields can be edited at
// run time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;                 // local offset of the shape, m
    Vector3 size = Vector3::One();  // box edge lengths, m
    float radius = 0.5f;            // sphere and capsule, m
    float height = 2.0f;            // capsule end to end, m
    int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
    bool upright = false;           // keeps world up whatever the object's rotation (characters)
    // Mesh: triangle list over the vertices; the world copies them when it builds. The counts
    // and edit count are taken when the description is made, so a later description of the
    // same mesh tells whether it changed.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    size_t vertexCount = 0, indexCount = 0;
    uint64_t meshVersion = 0;

    // Same geometry. Meshes compare by their edit count and sizes, not element by element.
    bool SameAs(const ColliderShape& o) const;
};

}  // namespace engine
