/*
 * Paints elements in stored order, so later ones cover earlier ones. At most one clip of its own
 * is pushed at a time, and the last is popped before the frame ends, so none leaks into the next
 * canvas.
 */
#include "engine/ui/UIDraw.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"

namespace engine {

void UIDraw::DrawFrame(const CanvasFrame& frame, UIPainter& painter, float time) {
    std::optional<UIRect> current;
    bool pushed = false;
    for (const UIElement& e : frame.elements) {
        if (!e.object || !e.graphic || !e.rect || e.alpha <= 0) continue;
        if (!e.graphic->IsActiveAndEnabled()) continue;
        if (e.clip && (e.clip->width <= 0 || e.clip->height <= 0)) continue;  // masked away entirely
        // A clip already combines the masks above it, so it replaces the last one instead of
        // nesting. Clips A, A, none, B give push A, pop, push B, pop.
        if (!(e.clip == current)) {
            if (pushed) painter.PopClip();
            pushed = false;
            if (e.clip) {
                painter.PushClip(*e.clip);
                pushed = true;
            }
            current = e.clip;
        }
        GraphicContext ctx{e.rect->Rect(), e.toScreen, e.alpha, time};
        e.graphic->Draw(painter, ctx);
    }
    if (pushed) painter.PopClip();
}

void UIDraw::DrawFrames(const std::vector<CanvasFrame>& frames, UIPainter& painter, float time) {
    for (const CanvasFrame& f : frames) DrawFrame(f, painter, time);
}

}  // namespace engine
