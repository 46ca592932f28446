#pragma once
// A 2D affine map from an element's own space to the screen: the images of its x and y axes
// and of its origin. Rotations about any axis and scales of the transform chain flatten into it
// (the screen canvas is orthographic), so layout, hit testing and drawing share one matrix.
//   screen = (a, b) * x + (c, d) * y + (tx, ty)
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // A map that squashes space flat (a scale of zero) cannot be inverted: nothing in it is hit.
    bool Invertible() const;
    Affine2D Inverse() const;
    // Axes along the screen's axes, both positive: rectangles stay rectangles.
    bool IsAxisAligned() const;
    // Lengths of the mapped unit axes: how many screen pixels one local unit covers.
    Vector2 AxisScale() const;

    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // The local map of a transform: position, rotation and scale, seen from the front (z dropped).
    static Affine2D FromTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
};

// (p * q) applies q first, then p.
Affine2D operator*(const Affine2D& p, const Affine2D& q);

}  // namespace engine
