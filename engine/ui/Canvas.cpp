/*
 * Keeps a registry of enabled canvases and derives the sorted list of roots from it on request.
 * OnEnable adds a canvas with a fresh order number; disabling, destruction and the destructor take
 * it out. Root status is worked out at each request by walking the parents, so reparenting needs
 * no update here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/internal/LayoutCache.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

long long& NextOrder() {
    static long long order = 0;
    return order;
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so the canvas does not count itself; a disabled canvas above
    // does not stop this one from being a root.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    return roots;
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Registry()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    }
    // Sorting orders 5, 0, 0, enabled in that sequence, draw as second, third, first.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    };
    // A handful of canvases: an insertion sort, stable and without the buffer stable_sort takes.
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        for (; j > 0 && before(c, roots[j - 1]); --j) roots[j] = roots[j - 1];
        roots[j] = c;
    }
}

detail::CanvasLayoutCache& Canvas::LayoutCache() {
    if (!layoutCache_) layoutCache_ = std::make_unique<detail::CanvasLayoutCache>();
    return *layoutCache_;
}

void Canvas::ForceUpdateCanvases() {
    UISystem::Layout();
}

void Canvas::Awake() {
    RectTransform::Ensure(GetGameObject());
    UISystem::Install();
}

void Canvas::OnEnable() {
    enableOrder_ = ++NextOrder();
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
}

Canvas::Canvas() = default;

Canvas::~Canvas() {
    // Erasing an absent pointer does nothing, so this can follow OnDisable and OnDestroy; a
    // pointer left behind would dangle in RootCanvases().
    std::erase(Registry(), this);
}

}  // namespace engine
