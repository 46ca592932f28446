#pragma once
// The interface's place in the frame: the event system routes pointers in the Input phase
// (INPUT_ORDER_UI, after Input has applied the frame's events), and in the Render phase
// (RENDER_ORDER_UI) every root canvas is laid out again and drawn into the ImGui layer's
// background draw list. Without an open ImGui frame (headless without the layer) the layout
// still runs, so rectangles and positions read the same with or without a window.
#include <vector>

#include "engine/ui/UILayout.h"

namespace engine {

class UISystem {
public:
    // Adds both steps (once; later calls do nothing). A canvas does it when it wakes.
    static void Install();
    // Lays out every root canvas now; the frames stay readable until the next layout.
    static const std::vector<CanvasFrame>& Layout();
    static const std::vector<CanvasFrame>& LastFrames();
    // The Render-phase step.
    static void Render();
};

}  // namespace engine
