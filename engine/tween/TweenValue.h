#pragma once
// How each kind of tweened value blends, adds and measures. Tweener<T> works for every T that
// has a TweenValue<T>: float, Vector2, Vector3, Color and Quaternion.
//   Interpolate(a, b, t)        the value at progress t (unclamped: eases may overshoot); exactly
//                               a at 0 and b at 1, so a tween lands on its end value bit for bit
//   Add(start, offset)          a relative end value
//   Shift(v, start, end, k)     v moved on by k whole cycles of (start -> end): Incremental loops
//   Distance(a, b)              for speed-based tweens (units, or degrees for rotations)
#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

template <class T>
struct TweenValue;

namespace detail {
// Values with +, - and scaling by a float.
template <class T>
struct LinearTweenValue {
    static T Interpolate(const T& a, const T& b, float t) {
        if (t == 0) return a;
        if (t == 1) return b;
        return a + (b - a) * t;
    }
    static T Add(const T& start, const T& offset) { return start + offset; }
    static T Shift(const T& v, const T& start, const T& end, int k) {
        return v + (end - start) * static_cast<float>(k);
    }
};
}  // namespace detail

template <>
struct TweenValue<float> : detail::LinearTweenValue<float> {
    static float Distance(float a, float b) { return std::fabs(b - a); }
};

template <>
struct TweenValue<Vector2> : detail::LinearTweenValue<Vector2> {
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); }
};

template <>
struct TweenValue<Vector3> : detail::LinearTweenValue<Vector3> {
    static float Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
};

template <>
struct TweenValue<Color> {
    static Color Interpolate(const Color& a, const Color& b, float t) {
        if (t == 0) return a;
        if (t == 1) return b;
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& s, const Color& o) { return {s.r + o.r, s.g + o.g, s.b + o.b, s.a + o.a}; }
    static Color Shift(const Color& v, const Color& s, const Color& e, int k) {
        const float f = static_cast<float>(k);
        return {v.r + (e.r - s.r) * f, v.g + (e.g - s.g) * f, v.b + (e.b - s.b) * f, v.a + (e.a - s.a) * f};
    }
    static float Distance(const Color& a, const Color& b) {
        const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
        return std::sqrt(dr * dr + dg * dg + db * db + da * da);
    }
};

// Rotations take the shortest way; a relative end value is a turn in the object's own axes.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
        if (t == 0) return a;
        if (t == 1) return b;
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& start, const Quaternion& offset) { return start * offset; }
    static Quaternion Shift(const Quaternion& v, const Quaternion& start, const Quaternion& end, int k) {
        return Power(end * Quaternion::Inverse(start), k) * v;
    }
    static float Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

private:
    // The same turn repeated k times.
    static Quaternion Power(Quaternion q, int k) {
        q = q.Normalized();
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        const float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
        if (s < 1e-6f) return Quaternion::Identity();
        const float degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        return Quaternion::AngleAxis(degrees * static_cast<float>(k), Vector3(q.x / s, q.y / s, q.z / s));
    }
};

}  // namespace engine
