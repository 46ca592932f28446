/*
 * Converts points between world, viewport and screen space and keeps enabled cameras in the
 * registry that Main searches. World points go through the view matrix and are divided by depth
 * and the tangent of half the field of view; the way back multiplies by the same terms. Screen
 * versions only scale x and y by the pixel size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera* Camera::Main() {
    const auto& all = RenderRegistry<Camera>::All();
    for (Camera* c : all) {
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    }
    return all.empty() ? nullptr : all.front();
}

int Camera::PixelWidth() const {
    // At least 1, as the size is a divisor in Aspect and ScreenToViewportPoint.
    return std::max(1, Device::ScreenWidth());
}
int Camera::PixelHeight() const {
    return std::max(1, Device::ScreenHeight());
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return Matrix4x4::View(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float depth = c.z;
    // On the camera's plane there is no projection; nudge so the result stays finite.
    float w = std::fabs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float ndcX = c.x / (w * t * Aspect());
    float ndcY = c.y / (w * t);
    // Returns the true depth, not the nudged one. Behind the camera the negative divisor mirrors x
    // and y, so check z first. At 60 degrees a point 10 ahead and 5.77 up has ndcY 1 and lands on
    // the top edge, y = 1.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float d = viewport.z;
    // The offset grows with depth, so at z = 0 every viewport point gives the camera's own
    // position.
    Vector3 local((viewport.x * 2.0f - 1.0f) * d * t * Aspect(), (viewport.y * 2.0f - 1.0f) * d * t, d);
    return GetTransform().Position() + GetTransform().Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Needs a near plane above 0, or both points coincide and the ray has no direction.
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    RenderRegistry<Camera>::Add(this);
}
void Camera::OnDisable() {
    RenderRegistry<Camera>::Remove(this);
}

}  // namespace engine
