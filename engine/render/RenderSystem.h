#pragma once
// Plugs rendering into the frame. With a GPU it draws, in the Render phase:
//   RENDER_ORDER_WORLD        shadow map, sky, surfaces, particles (Camera::main's view)
//   RENDER_ORDER_LABELS       world labels into the ImGui background draw list
//   RENDER_ORDER_UI_END       the ImGui draw data over the world (ImGuiLayer's draw callback)
//   RENDER_ORDER_PRESENT      resolve, screenshots of this frame, copy to the window, swap
// Headless it is the null renderer: no GL at all; components still run the same, nothing is drawn.
#include <cstdint>
#include <vector>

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

    // Told by a window about to close: rendering into it stops first.
    static void WindowClosing(const Window& window);
};

}  // namespace engine
