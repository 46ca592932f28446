/*
 * Tests a screen point against the elements of laid-out frames. Both searches walk frames and
 * elements backwards, so what was drawn last is tried first; one gathers every hit, the other
 * stops at the first.
 */
#include "engine/ui/UIRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UIRaycaster::Hits(const UIElement& e, Vector2 screen) {
    if (!e.object || !e.rect || !e.graphic || !e.blocksRaycasts) return false;
    if (!e.graphic->raycastTarget || !e.graphic->IsActiveAndEnabled()) return false;
    if (e.clip && !e.clip->Contains(screen)) return false;
    if (!e.toScreen.Invertible()) return false;  // squashed flat (a popup scaled to 0)
    // The point is taken back into the element's own space, where its rectangle is upright even if
    // turned on screen. With scale 2 and offset (100, 50), screen (120, 70) becomes (10, 10).
    return e.rect->Rect().Contains(e.toScreen.Inverse().Apply(screen));
}

std::vector<GameObject*> UIRaycaster::RaycastAll(const std::vector<CanvasFrame>& frames, Vector2 screen) {
    std::vector<GameObject*> hits;
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
        for (auto e = f->elements.rbegin(); e != f->elements.rend(); ++e) {
            if (Hits(*e, screen)) hits.push_back(e->object.get());
        }
    }
    return hits;
}

GameObject* UIRaycaster::Raycast(const std::vector<CanvasFrame>& frames, Vector2 screen) {
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
        for (auto e = f->elements.rbegin(); e != f->elements.rend(); ++e) {
            if (Hits(*e, screen)) return e->object.get();
        }
    }
    return nullptr;
}

}  // namespace engine
