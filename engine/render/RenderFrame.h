#pragma once
// One frame's worth of drawing, gathered from the live components on the CPU: what each back
// end draws and what tests can inspect without a GPU. Building it culls what the camera cannot
// see, splits opaque from see-through surfaces, orders them and groups them into batches: the
// shapes of one mesh with the same surface are one instanced draw, so a course of hundreds of
// boxes in a dozen materials costs a few dozen draws.
#include <cstdint>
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
    const float* normalMatrix = nullptr;  // 3x3, column by column (the renderer's pose)
    SurfaceParams surface;
    bool castShadows = true;
    bool receiveShadows = true;
    bool visible = false;        // inside the camera's view
    bool inShadowRange = false;  // can throw a shadow into the shadow map's area
    bool mirrored = false;       // an odd number of negative scales: its triangles turn around
    float depth = 0;             // metres in front of the camera (of the bounds' centre)
    uint64_t batchKey = 0;       // equal for draws that may share a batch (a hash: checked exactly)
};

// Draws of one mesh that share everything but their object's place: one instanced draw of
// `count` entries of a pass's draw list from `first`.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    int first = 0;
    int count = 0;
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
    // Asked for by the caller before building: false makes every surface a batch of its own in
    // the plain near-to-far order, the way to compare what batching saves (setting
    // "render.batching").
    bool batching = true;
    // Round primitives that cover few pixels draw a coarser form of their mesh (fewer
    // segments, same bounds); false draws every shape at full detail (setting "render.lod").
    bool lod = true;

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

    // The passes as drawn, batch by batch; a batch is a run of its pass's draw list. Opaque
    // draws go mesh and material together, each batch nearest first, the batches in the order
    // of their nearest draw; see-through draws keep their far-to-near order and batch only
    // neighbours; shadow casters batch by mesh alone.
    std::vector<int> opaqueDraws, shadowDraws;  // indices into items (see-through: `transparent`)
    std::vector<DrawBatch> opaqueBatches, transparentBatches, shadowBatches;

    int culled = 0;  // renderers skipped: outside the view or invisible

    // Draw calls and triangles of the batched passes (shadow map included; sky, particles and
    // UI are the back end's to add).
    int BatchedDrawCalls() const;
    int BatchedTriangles() const;
};

// Gathers the live renderers, particles and light for `camera` (null: only the sky, seen
// from the origin looking along +z) on a `width` × `height` screen.
RenderFrame BuildRenderFrame(const Camera* camera, int width, int height, int shadowMapSize = 2048);
// The same into `frame`, whose lists keep their storage from the frame before.
void BuildRenderFrame(RenderFrame& frame, const Camera* camera, int width, int height, int shadowMapSize);

}  // namespace engine
