#pragma once
// The drawing step: a laid-out canvas, element by element in draw order, onto a painter. Each
// enabled Graphic draws with the alpha of the canvas groups above it, clipped by the masks above.
#include <vector>

#include "engine/ui/UILayout.h"

namespace engine {

class UIPainter;

class UIDraw {
public:
    // `time`: unscaled seconds (carets blink with it).
    static void DrawFrame(const CanvasFrame& frame, UIPainter& painter, float time);
    static void DrawFrames(const std::vector<CanvasFrame>& frames, UIPainter& painter, float time);
};

}  // namespace engine
