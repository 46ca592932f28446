#pragma once
// One frame's worth of drawing, gathered from the live components on the CPU: what each back
// end draws and what tests can inspect without a GPU. Building it culls what the camera cannot
// see, splits opaque from see-through surfaces and orders them.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Mesh;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;  // valid while the frame is being drawn
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    SurfaceParams surface;
    bool castShadows = true;
    bool receiveShadows = true;
    bool visible = false;        // inside the camera's view
    bool inShadowRange = false;  // can throw a shadow into the shadow map's area
    float depth = 0;             // metres in front of the camera (of the bounds' centre)
};

struct SpriteItem {
    Vector3 position;
    float size = 0.1f;  // metres across
    Color color;
    bool additive = true;
    float depth = 0;
};

struct FrameLight {
    Vector3 direction = Vector3::Down();  // the way the light travels (unit)
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.6f;
};

struct RenderFrame {
    int width = 1, height = 1;
    bool hasCamera = false;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
    Matrix4x4 view, projection, viewProjection;

    FrameLight light;
    RenderSettings settings;
    float time = 0;  // seconds of game time, for the patterns and clouds that move
    // The shadow map's camera: an orthographic box along the light over the area in front of the camera.
    Matrix4x4 lightViewProjection;
    bool shadows = false;

    std::vector<DrawItem> items;
    std::vector<int> opaque;          // indices into items, nearest first
    std::vector<int> transparent;     // farthest first
    std::vector<SpriteItem> sprites;  // farthest first

    int culled = 0;  // renderers skipped: outside the view or invisible
};

// Gathers the live renderers, particles and light for `camera` (null: only the sky, seen
// from the origin looking along +z) on a `width` × `height` screen.
RenderFrame BuildRenderFrame(const Camera* camera, int width, int height, int shadowMapSize = 2048);

}  // namespace engine
