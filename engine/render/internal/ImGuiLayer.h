#pragma once
// The one Dear ImGui context of the game: fonts, per-frame begin and end, and the draw data
// that the GPU back end (when there is one) draws over the world. It runs headless as well, so
// the UI toolkit lays out and measures text the same way with or without a window. The ImGui
// frame runs from RENDER_ORDER_UI_BEGIN to RENDER_ORDER_UI_END (RenderOrder.h). Internal to the
// engine: ImGui's types appear here and in the engine's .cpp files only.
#include <functional>

#include "engine/render/RenderOrder.h"

struct ImFont;
struct ImDrawData;
struct ImDrawList;

namespace engine {

class ImGuiLayer {
public:
    // Creates the context and the font atlas (DejaVu Sans, regular and bold, at a ladder of
    // pixel sizes) once; later calls do nothing. Installs the begin/end systems.
    static void Init();
    static bool IsInitialized();
    static void Shutdown();

    // The loaded font closest to `pixelSize` (rounded to the nearest size of the ladder).
    static ImFont* Font(float pixelSize, bool bold = false);

    // Between UI_BEGIN and UI_END of a frame: where UI and labels draw. Null outside a frame.
    static ImDrawList* BackgroundDrawList();
    static ImDrawList* ForegroundDrawList();
    static bool InFrame();

    // The last finished frame's draw data (null before the first frame).
    static ImDrawData* DrawData();

    // The GPU back end registers here to draw each finished frame; headless leaves it empty.
    static void SetDrawCallback(std::function<void(ImDrawData*)> draw);
};

}  // namespace engine
