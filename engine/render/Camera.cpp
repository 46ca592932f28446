#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera* Camera::main() {
    const auto& all = RenderRegistry<Camera>::All();
    for (Camera* c : all) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return all.empty() ? nullptr : all.front();
}

int Camera::pixelWidth() const {
    return std::max(1, Device::ScreenWidth());
}
int Camera::pixelHeight() const {
    return std::max(1, Device::ScreenHeight());
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    float depth = c.z;
    // On the camera's plane there is no projection; nudge so the result stays finite.
    float w = std::fabs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float ndcX = c.x / (w * t * aspect());
    float ndcY = c.y / (w * t);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float d = viewport.z;
    Vector3 local((viewport.x * 2.0f - 1.0f) * d * t * aspect(), (viewport.y * 2.0f - 1.0f) * d * t, d);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(onNear, onNear - transform().position());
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
