#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutDriver.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Inherited {
    Affine2D toScreen;
    UIRect rect;  // the parent's rectangle in its own space
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    std::optional<UIRect> clip;
    int depth = 0;
};

void RunDrivers(GameObject& go) {
    // Most objects have no driver: look before copying anything (layout runs every frame).
    bool any = false;
    for (const auto& c : go.Components()) {
        if (dynamic_cast<ILayoutDriver*>(c.get())) {
            any = true;
            break;
        }
    }
    if (!any) return;
    // Drivers may add components; walk a copy of the list.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go.Components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* d = dynamic_cast<ILayoutDriver*>(c)) d->DriveLayout();
    }
}

void Visit(GameObject& go, const Inherited& in, CanvasFrame& out, bool isRoot) {
    if (!go.ActiveSelf()) return;
    if (!isRoot) RunDrivers(go);
    RectTransform* rt = go.GetComponent<RectTransform>();
    Transform& t = go.GetTransform();

    Inherited mine = in;
    mine.depth = isRoot ? 0 : in.depth + 1;
    if (!isRoot) {
        if (rt) rt->ApplyLayout(in.rect);
        mine.toScreen =
            in.toScreen * Affine2D::FromTransform(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        mine.rect = rt ? rt->Rect() : UIRect{};
        if (rt) rt->SetScreenMap(mine.toScreen);
    }

    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (g->ignoreParentGroups) {
            mine.alpha = 1;
            mine.interactable = true;
            mine.blocks = true;
        }
        mine.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        mine.interactable = mine.interactable && g->interactable;
        mine.blocks = mine.blocks && g->blocksRaycasts;
    }
    if (rt) {
        if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
            UIRect own = rt->ScreenRect();
            mine.clip = mine.clip ? UIRect::Intersect(*mine.clip, own) : own;
        }
    }

    UIElement e;
    e.object = Ref<GameObject>(&go);
    e.rect = rt;
    e.graphic = go.GetComponent<Graphic>();
    e.toScreen = mine.toScreen;
    e.alpha = mine.alpha;
    e.interactable = mine.interactable;
    e.blocksRaycasts = mine.blocks;
    e.clip = mine.clip;
    e.depth = mine.depth;
    out.elements.push_back(std::move(e));

    // Children may be reordered or destroyed by drivers further down; walk a snapshot.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : t.Children()) children.emplace_back(&child->GetGameObject());
    for (auto& child : children) {
        if (child) Visit(*child, mine, out, false);
    }
}

}  // namespace

CanvasFrame UILayout::LayoutCanvas(Canvas& canvas, Vector2 screenSize) {
    CanvasFrame frame;
    frame.canvas = Ref<Canvas>(&canvas);
    frame.screenSize = screenSize;
    GameObject& go = canvas.GetGameObject();
    RectTransform& rt = RectTransform::Ensure(go);
    Inherited root;

    if (canvas.IsRootCanvas()) {
        auto* scaler = go.GetComponent<CanvasScaler>();
        float s = scaler && scaler->Enabled() ? scaler->ComputeScale(screenSize) : canvas.scaleFactor;
        if (!(s > 0)) s = 1;
        canvas.SetAppliedScale(s);
        frame.scale = s;
        // The canvas's world space is the screen: its centre at the screen's centre, one unit
        // `s` pixels wide.
        Vector2 size = screenSize / s;
        rt.anchorMin = rt.anchorMax = Vector2::Zero();
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = size;
        rt.SetDrivenRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
        Transform& t = go.GetTransform();
        t.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
        t.SetRotation(Quaternion::Identity());
        Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        t.SetLocalScale({safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), 1});
        root.toScreen = Affine2D{s, 0, 0, s, screenSize.x * 0.5f, screenSize.y * 0.5f};
        rt.SetScreenMap(root.toScreen);
    } else {
        // Nested: a part of the parent canvas's layout, taken from its last pass.
        auto* parentCanvas = go.GetTransform().Parent()
                                 ? go.GetTransform().Parent()->GetGameObject().GetComponentInParent<Canvas>()
                                 : nullptr;
        frame.scale = parentCanvas ? parentCanvas->ScaleFactor() : 1;
        canvas.SetAppliedScale(frame.scale);
        root.toScreen = rt.LocalToScreen();
    }
    root.rect = rt.Rect();
    // Groups on the canvas's parents still count (a nested canvas inside a dimmed panel).
    if (Transform* p = go.GetTransform().Parent()) {
        root.alpha = CanvasGroup::EffectiveAlpha(p->GetGameObject());
        root.interactable = CanvasGroup::AllowsInteraction(p->GetGameObject());
        root.blocks = CanvasGroup::AllowsRaycasts(p->GetGameObject());
    }
    Visit(go, root, frame, true);
    return frame;
}

std::vector<CanvasFrame> UILayout::LayoutAll() {
    Vector2 screen{static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
    std::vector<CanvasFrame> frames;
    for (Canvas* c : Canvas::RootCanvases()) frames.push_back(LayoutCanvas(*c, screen));
    return frames;
}

}  // namespace engine
