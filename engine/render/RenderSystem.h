#pragma once
// Plugs rendering into the frame. With a GPU it draws, in the Render phase:
//   RENDER_ORDER_WORLD        shadow map, sky, surfaces, particles (Camera::main's view)
//   RENDER_ORDER_LABELS       world labels into the ImGui background draw list
//   RENDER_ORDER_UI_END       the ImGui draw data over the world (ImGuiLayer's draw callback)
//   RENDER_ORDER_PRESENT      resolve, screenshots of this frame, copy to the window, swap
// Headless it is the null renderer: no GL at all; components still run the same, nothing is drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Value.h"
#include "engine/render/RenderOrder.h"

namespace engine {

class Window;

inline constexpr int RENDER_ORDER_LABELS = RENDER_ORDER_UI_BEGIN + 50;

struct RenderStats {
    int frames = 0;  // frames drawn since Init
    int opaque = 0;  // surfaces drawn last frame
    int transparent = 0;
    int culled = 0;   // renderers skipped last frame
    int sprites = 0;  // particles drawn last frame

    // What the GPU was given in the last frame drawn: draw calls (shadow map, sky, surfaces,
    // particles, UI), triangles, and the switches between draws (program, mesh, material,
    // winding, blending, the UI's textures).
    int drawCalls = 0;
    int triangles = 0;
    int stateChanges = 0;
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int batches = 0;                         // instanced draws of surfaces and shadow casters
    int maxDrawCalls = 0, maxTriangles = 0;  // the most in any frame since Init
    // Main-thread CPU of the last frame drawn: our own work (gathering, culling, batching,
    // packing) and the time inside the GL driver (submitting, resolving, the swap).
    double renderCpuMs = 0;
    double driverCpuMs = 0;
};

class RenderSystem {
public:
    static void InitNull();
    // Draws into `window`'s GL context from now on (ImGuiLayer is started if needed). False,
    // logged, when the GL back end cannot start; rendering stays null then.
    static bool InitGpu(Window& window);
    static void Shutdown();
    static bool HasGpu();

    // On demand (offscreen runs), a frame is drawn only when asked for with RequestFrame or
    // when a screenshot waits for it, so long headless runs pay for the frames they keep.
    static void SetOnDemand(bool onDemand);
    static void RequestFrame();
    // Whether the current (or last) frame was drawn.
    static bool DrewThisFrame();

    // The last finished frame (UI included) as RGBA, top row first. False without a GPU or
    // before the first frame.
    static bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    static const RenderStats& Stats();
    // The renderer as the state dump shows it: the API, quality, target and the last frame's
    // counts ("gpu": false and zeros when rendering is null).
    static Value Describe();

    // Told by a window about to close: rendering into it stops first.
    static void WindowClosing(const Window& window);
};

}  // namespace engine
