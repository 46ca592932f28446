#pragma once
// A 4x4 matrix for the renderer and the camera maths, stored column by column (as OpenGL reads
// it). Points are column vectors: `a * b` applies b first. Clip space follows OpenGL: x right,
// y up, z into the screen, each in -1..1 after the divide by w; with our left-handed world
// (z forward) no axis needs flipping on the way there.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    // Vertical field of view in degrees; depth runs from `near` (-1) to `far` (+1).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float near, float far);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
    // World to view for an eye at `eye` looking along `rotation`'s forward (+z stays forward).
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);

    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    Vector4 Multiply(const Vector4& v) const;
    // Full projective transform with the divide by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (ignores the bottom row): faster, for model matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
