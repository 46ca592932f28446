/*
 * Composes, inverts and classifies 2D affine maps held as two axis images and an origin, with
 * near-zero determinants treated as flat.
 */
#include "engine/ui/Affine2D.h"

#include <cmath>

namespace engine {
namespace {
constexpr float EPSILON = 1e-9f;
}

bool Affine2D::Invertible() const {
    return std::fabs(Determinant()) > EPSILON;
}

// Inverts the 2x2 part first, then sends the old origin through it and negates: scale 2 with tx 10
// gives a = 0.5 and tx = -5. A flat map yields all zeros, so check Invertible() before using the
// result.
Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) <= EPSILON) return Affine2D{0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

bool Affine2D::IsAxisAligned() const {
    // The tolerance grows with the scale, so rounding in a large map does not read as rotation.
    const float tol = 1e-4f * (std::fabs(a) + std::fabs(d) + EPSILON);
    return std::fabs(b) <= tol && std::fabs(c) <= tol && a > 0 && d > 0;
}

Vector2 Affine2D::AxisScale() const {
    return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
}

Affine2D Affine2D::FromTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Vector3 xAxis = rotation * Vector3(scale.x, 0, 0);
    Vector3 yAxis = rotation * Vector3(0, scale.y, 0);
    return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, position.x, position.y};
}

Affine2D operator*(const Affine2D& p, const Affine2D& q) {
    return {p.a * q.a + p.c * q.b, p.b * q.a + p.d * q.b,          p.a * q.c + p.c * q.d,
            p.b * q.c + p.d * q.d, p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
}

}  // namespace engine
