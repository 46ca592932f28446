#pragma once
// An axis-aligned box: what a collider or a mesh covers, for inside-the-area and view tests.
#include <cmath>

#include "engine/math/Vector.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis, m

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    static Bounds FromCenterExtents(const Vector3& center, const Vector3& extents) {
        Bounds b;
        b.center = center;
        b.extents = extents;
        return b;
    }
    Vector3 size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    // Points on the faces count as inside.
    bool Contains(const Vector3& p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
    }
    bool Intersects(const Bounds& o) const {
        return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::abs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::abs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
};

}  // namespace engine
