#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISystem.h"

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

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    UISystem::Layout();
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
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

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

}  // namespace engine
