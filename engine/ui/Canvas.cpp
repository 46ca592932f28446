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

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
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

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

}  // namespace engine
