/*
 * Changes chosen components of a transform's vector by reading the whole vector, replacing the
 * components given and writing it back. A Selector pairs the getter and setter for one vector, and
 * the named setters just pass the matching selector to SetVector. SetRotation also normalizes the
 * given angles first.
 */
#include "game/lib/core/VectorUtils.h"

#include <cmath>

namespace Bramble {
namespace {

// fmod keeps the sign of its first operand, so one more turn and a second fmod bring negative
// angles into [0, 360).
float Normalized(float angle) {
    // -90 passes the inner fmod unchanged, becomes 270 and stays 270; 450 becomes 90, then 450,
    // then 90 again.
    return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
}

std::optional<float> NormalizedOrMissing(std::optional<float> angle) {
    // A missing angle must stay missing, since SetVector takes that as "keep the current one";
    // turning it into 0 would reset the axis.
    if (!angle) return angle;
    return Normalized(*angle);
}

}  // namespace

VectorUtils::Selector VectorUtils::Position() {
    // The lambdas capture nothing and receive the transform on each call, so one selector can
    // serve many transforms.
    return {[](const engine::Transform& t) { return t.Position(); },
            [](engine::Transform& t, const engine::Vector3& v) { t.SetPosition(v); }};
}

VectorUtils::Selector VectorUtils::LocalPosition() {
    return {[](const engine::Transform& t) { return t.LocalPosition(); },
            [](engine::Transform& t, const engine::Vector3& v) { t.SetLocalPosition(v); }};
}

VectorUtils::Selector VectorUtils::EulerAngles() {
    return {[](const engine::Transform& t) { return t.EulerAngles(); },
            [](engine::Transform& t, const engine::Vector3& v) { t.SetEulerAngles(v); }};
}

VectorUtils::Selector VectorUtils::LocalEulerAngles() {
    return {[](const engine::Transform& t) { return t.LocalEulerAngles(); },
            [](engine::Transform& t, const engine::Vector3& v) { t.SetLocalEulerAngles(v); }};
}

VectorUtils::Selector VectorUtils::LocalScale() {
    return {[](const engine::Transform& t) { return t.LocalScale(); },
            [](engine::Transform& t, const engine::Vector3& v) { t.SetLocalScale(v); }};
}

void VectorUtils::SetVector(engine::Transform& transform, const Selector& selector, std::optional<float> x,
                            std::optional<float> y, std::optional<float> z) {
    // The getter and setter must address the same vector, or the components not given would be
    // overwritten with values from another one. The setter runs even when no component is given.
    engine::Vector3 v = selector.get(transform);
    if (x) v.x = *x;
    if (y) v.y = *y;
    if (z) v.z = *z;
    selector.set(transform, v);
}

void VectorUtils::SetPosition(engine::Transform& transform, std::optional<float> x, std::optional<float> y,
                              std::optional<float> z) {
    SetVector(transform, Position(), x, y, z);
}

void VectorUtils::SetLocalPosition(engine::Transform& transform, std::optional<float> x,
                                   std::optional<float> y, std::optional<float> z) {
    SetVector(transform, LocalPosition(), x, y, z);
}

void VectorUtils::SetRotation(engine::Transform& transform, std::optional<float> x, std::optional<float> y,
                              std::optional<float> z) {
    // Only the given angles are normalized; the others go back just as the getter returned them.
    SetVector(transform, EulerAngles(), NormalizedOrMissing(x), NormalizedOrMissing(y),
              NormalizedOrMissing(z));
}

}  // namespace Bramble
