/*
 * Keeps a snapshot of each control's authored place and scale, and derives every fit from it.
 * Capture has to run before Apply, which otherwise finds nothing to place. A rectangle may be in
 * both lists, since one pass writes its place and the other its scale.
 */
#include "game/ui/hud/HudControlLayout.h"

#include "engine/ui/RectTransform.h"

using engine::Vector2;

ControlRect MirroredRect(const ControlRect& rect) {
    ControlRect out = rect;
    // Minimum and maximum trade roles to stay in order: anchors 0.7 to 0.9 become 0.1 to 0.3.
    out.anchorMin.x = 1 - rect.anchorMax.x;
    out.anchorMax.x = 1 - rect.anchorMin.x;
    out.pivot.x = 1 - rect.pivot.x;
    out.anchoredPosition.x = -rect.anchoredPosition.x;
    return out;
}

namespace {

ControlRect Read(const engine::RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition};
}

void Write(engine::RectTransform& rect, const ControlRect& place) {
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.anchoredPosition;
}

}  // namespace

void HudControlLayout::Capture(const std::vector<engine::RectTransform*>& mirroredRects,
                               const std::vector<engine::RectTransform*>& scaledRects) {
    // A new capture replaces the old one, so calling it after Apply would record the adjusted
    // layout as authored.
    mirrored.clear();
    scaled.clear();
    for (engine::RectTransform* rect : mirroredRects)
        if (rect) mirrored.push_back({rect, Read(*rect), rect->LocalScale()});
    for (engine::RectTransform* rect : scaledRects)
        if (rect) scaled.push_back({rect, Read(*rect), rect->LocalScale()});
}

void HudControlLayout::Apply(const ControlFit& fit) {
    for (Entry& e : mirrored) {
        if (!e.rect) continue;
        Write(*e.rect, fit.leftHanded ? MirroredRect(e.authored) : e.authored);
    }
    float factor = static_cast<float>(fit.sizePercent) / 100.0f;
    for (Entry& e : scaled) {
        if (!e.rect) continue;
        // Multiplying the authored scale keeps repeated calls from compounding: 1.5 at 80 percent
        // is 1.2 each time.
        e.rect->SetLocalScale(Vector2(e.authoredScale.x * factor, e.authoredScale.y * factor));
    }
}
