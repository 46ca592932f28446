#pragma once
// A perspective camera on its object: it looks along the object's forward axis with the
// object's up. The maths needs no window, so headless runs and tests use it as they are.
//
// Screen points are pixels with the origin at the bottom-left of the screen, x right and y up,
// as Input and the UI report them; viewport points are the same divided by the screen size
// (0..1). In both, z is the distance in front of the camera in metres (negative behind).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Ray.h"

namespace engine {

enum class DepthTextureMode { None = 0, Depth = 1 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    // Accepted for scenes that ask for one; the renderer keeps its own depth either way.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The camera that draws: the first active one tagged "MainCamera", else the first active one.
    static Camera* Main();

    // The screen it draws to (engine::Device's screen size).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const {
        return ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
