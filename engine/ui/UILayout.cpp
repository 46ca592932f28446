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
#include "engine/ui/internal/LayoutCache.h"

namespace engine {

namespace detail {

bool LayoutInherited::operator==(const LayoutInherited& o) const {
    auto sameMap = [](const Affine2D& p, const Affine2D& q) {
        return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
    };
    auto sameRect = [](const UIRect& p, const UIRect& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    };
    if (clip.has_value() != o.clip.has_value() || (clip && !sameRect(*clip, *o.clip))) return false;
    return sameMap(toScreen, o.toScreen) && sameRect(rect, o.rect) && alpha == o.alpha &&
           interactable == o.interactable && blocks == o.blocks && depth == o.depth;
}

}  // namespace detail

namespace {

using detail::CanvasLayoutCache;
using detail::LayoutInherited;
using detail::LayoutNode;

// How far ahead the walk looks for an object's record when objects before it were switched
// off or removed since the last pass.
constexpr size_t REALIGN_WINDOW = 64;

// Components are read by index: a driver may add components while it runs.
void RunDrivers(GameObject& go) {
    const auto& comps = go.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* d = dynamic_cast<ILayoutDriver*>(c)) d->DriveLayout();
    }
}

bool HasDrivers(const GameObject& go) {
    for (const auto& c : go.Components()) {
        if (dynamic_cast<ILayoutDriver*>(c.get())) return true;
    }
    return false;
}

// The component pointers of an object, looked up once per change of its components.
void FindComponents(GameObject& go, LayoutNode& node) {
    node.componentsVersion = go.ComponentsVersion();
    node.rect = go.GetComponent<RectTransform>();
    node.mask = go.GetComponent<RectMask2D>();
    node.hasDrivers = HasDrivers(go);
    node.element.graphic = go.GetComponent<Graphic>();
    node.groupCount = 0;
    node.tooManyGroups = false;
    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g) continue;
        if (node.groupCount == LayoutNode::MAX_GROUPS) {
            node.tooManyGroups = true;
            break;
        }
        node.groups[node.groupCount++].group = g;
    }
}

void ReadGroups(LayoutNode& node) {
    for (int i = 0; i < node.groupCount; ++i) {
        detail::LayoutGroupState& s = node.groups[i];
        const CanvasGroup& g = *s.group;
        s.enabled = g.Enabled();
        s.alpha = g.alpha;
        s.interactable = g.interactable;
        s.blocks = g.blocksRaycasts;
        s.ignoreParent = g.ignoreParentGroups;
    }
}

void ReadRect(LayoutNode& node) {
    if (!node.rect) return;
    node.anchorMin = node.rect->anchorMin;
    node.anchorMax = node.rect->anchorMax;
    node.pivot = node.rect->pivot;
    node.anchoredPosition = node.rect->anchoredPosition;
    node.sizeDelta = node.rect->sizeDelta;
}

// Whether `old`, the record of the same object with the same components, still holds.
bool Unchanged(const LayoutNode& old, const LayoutInherited& in, const Transform& t) {
    if (old.tooManyGroups || !(old.in == in) || old.stamp != t.Stamp()) return false;
    if (const RectTransform* rt = old.rect) {
        if (!(rt->anchorMin == old.anchorMin) || !(rt->anchorMax == old.anchorMax) ||
            !(rt->pivot == old.pivot) || !(rt->anchoredPosition == old.anchoredPosition) ||
            !(rt->sizeDelta == old.sizeDelta))
            return false;
    }
    for (int i = 0; i < old.groupCount; ++i) {
        const detail::LayoutGroupState& s = old.groups[i];
        const CanvasGroup& g = *s.group;
        if (g.Enabled() != s.enabled || g.alpha != s.alpha || g.interactable != s.interactable ||
            g.blocksRaycasts != s.blocks || g.ignoreParentGroups != s.ignoreParent)
            return false;
    }
    return !old.mask || old.mask->Enabled() == old.maskEnabled;
}

// The last pass's record of `go`, when there is one: at the cursor, or a little further on
// when objects in between have gone.
LayoutNode* FindOld(CanvasLayoutCache& cache, uint64_t id) {
    const size_t end = std::min(cache.nodes.size(), cache.cursor + REALIGN_WINDOW);
    for (size_t i = cache.cursor; i < end; ++i) {
        if (cache.nodes[i].id == id) {
            cache.cursor = i + 1;
            return &cache.nodes[i];
        }
    }
    return nullptr;
}

// Every object under `t`, shown or hidden, itself included.
size_t CountObjects(const Transform& t) {
    size_t count = 1;
    for (const Transform* child : t.Children()) count += CountObjects(*child);
    return count;
}

// Room in the pass's lists for every object of the canvas, shown or hidden, so that a hidden
// panel coming up later (a popup, a hint) adds none.
void MakeRoom(const Transform& canvas, CanvasLayoutCache& cache, CanvasFrame& frame) {
    const size_t all = std::max(CountObjects(canvas), cache.nodes.capacity());
    cache.nodes.reserve(all);
    cache.next.reserve(all);
    cache.children.reserve(all);
    frame.elements.reserve(all);
}

// Lays out one object (recording it in cache.next) and then its children.
void Visit(GameObject& go, const LayoutInherited& in, CanvasLayoutCache& cache, CanvasFrame& out,
           bool isRoot) {
    if (!go.ActiveSelf()) return;
    Transform& t = go.GetTransform();
    LayoutNode* old = FindOld(cache, go.GetInstanceID());
    if (old && old->componentsVersion != go.ComponentsVersion()) old = nullptr;
    const bool drivers = old ? old->hasDrivers : HasDrivers(go);
    if (!isRoot && drivers) RunDrivers(go);
    // A driver may have added or removed components.
    if (old && old->componentsVersion != go.ComponentsVersion()) old = nullptr;

    cache.next.emplace_back();
    LayoutNode& node = cache.next.back();
    if (old && !isRoot && Unchanged(*old, in, t)) {
        node = std::move(*old);
    } else {
        if (old) {
            node = std::move(*old);  // same components: the pointers hold
        } else {
            FindComponents(go, node);
        }
        node.id = go.GetInstanceID();
        node.in = in;
        RectTransform* rt = node.rect;
        LayoutInherited& mine = node.mine;
        mine = in;
        mine.depth = isRoot ? 0 : in.depth + 1;
        if (!isRoot) {
            if (rt) rt->ApplyLayout(in.rect);
            mine.toScreen =
                in.toScreen * Affine2D::FromTransform(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
            mine.rect = rt ? rt->Rect() : UIRect{};
            if (rt) rt->SetScreenMap(mine.toScreen);
        }
        ReadGroups(node);
        for (int i = 0; i < node.groupCount; ++i) {
            const detail::LayoutGroupState& g = node.groups[i];
            if (!g.enabled) continue;
            if (g.ignoreParent) {
                mine.alpha = 1;
                mine.interactable = true;
                mine.blocks = true;
            }
            mine.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
            mine.interactable = mine.interactable && g.interactable;
            mine.blocks = mine.blocks && g.blocks;
        }
        if (node.tooManyGroups) {
            // Rare: every group on the object, as they come.
            mine.alpha = in.alpha;
            mine.interactable = in.interactable;
            mine.blocks = in.blocks;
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
        }
        node.maskEnabled = node.mask && node.mask->Enabled();
        if (rt && node.maskEnabled) {
            UIRect own = rt->ScreenRect();
            mine.clip = mine.clip ? UIRect::Intersect(*mine.clip, own) : own;
        }
        ReadRect(node);
        node.stamp = t.Stamp();  // after ApplyLayout, which may bring the local position in step

        UIElement& e = node.element;
        e.object = Ref<GameObject>(&go);
        e.rect = rt;
        e.toScreen = mine.toScreen;
        e.alpha = mine.alpha;
        e.interactable = mine.interactable;
        e.blocksRaycasts = mine.blocks;
        e.clip = mine.clip;
        e.depth = mine.depth;
    }
    out.elements.push_back(node.element);
    // `node` may move as cache.next grows below: the children get their own copy of the inputs.
    const LayoutInherited mine = node.mine;

    // Children may be reordered or destroyed by drivers further down; walk a snapshot, kept on
    // a stack shared by the whole walk.
    const size_t first = cache.children.size();
    for (Transform* child : t.Children()) cache.children.emplace_back(&child->GetGameObject());
    const size_t end = cache.children.size();
    for (size_t i = first; i < end; ++i) {
        if (GameObject* child = cache.children[i].get()) Visit(*child, mine, cache, out, false);
    }
    cache.children.resize(first);
}

void LayoutInto(Canvas& canvas, Vector2 screenSize, CanvasLayoutCache& cache, CanvasFrame& frame) {
    frame.canvas = Ref<Canvas>(&canvas);
    frame.screenSize = screenSize;
    frame.scale = 1;
    frame.elements.clear();
    GameObject& go = canvas.GetGameObject();
    RectTransform& rt = RectTransform::Ensure(go);
    LayoutInherited root;

    if (canvas.IsRootCanvas()) {
        auto* scaler = go.GetComponent<CanvasScaler>();
        float s = scaler && scaler->Enabled() ? scaler->ComputeScale(screenSize) : canvas.scaleFactor;
        if (!(s > 0)) s = 1;
        canvas.SetAppliedScale(s);
        frame.scale = s;
        // The canvas's world space is the screen: its centre at the screen's centre, one unit
        // `s` pixels wide. Set only when it differs, so a still canvas keeps its stamp.
        Vector2 size = screenSize / s;
        rt.anchorMin = rt.anchorMax = Vector2::Zero();
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = size;
        rt.SetDrivenRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
        Transform& t = go.GetTransform();
        const Vector3 centre{screenSize.x * 0.5f, screenSize.y * 0.5f, 0};
        if (!(t.Position() == centre)) t.SetPosition(centre);
        if (!(t.Rotation() == Quaternion::Identity())) t.SetRotation(Quaternion::Identity());
        Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        const Vector3 scale{safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), 1};
        if (!(t.LocalScale() == scale)) t.SetLocalScale(scale);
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
    if (cache.busy) {
        // A driver asked for a layout in the middle of this canvas's pass: a fresh one.
        CanvasLayoutCache fresh;
        fresh.busy = true;
        Visit(go, root, fresh, frame, true);
        return;
    }
    cache.busy = true;
    cache.cursor = 0;
    cache.next.clear();
    if (cache.nodes.capacity() == 0) MakeRoom(go.GetTransform(), cache, frame);
    const size_t room = cache.next.capacity();
    Visit(go, root, cache, frame, true);
    cache.nodes.swap(cache.next);
    cache.next.clear();
    // The canvas has more objects than it had room for: room for all of them now, in both
    // lists (they trade places at every pass), rather than growing again at later passes.
    if (cache.nodes.capacity() > room) MakeRoom(go.GetTransform(), cache, frame);
    cache.busy = false;
}

}  // namespace

CanvasFrame UILayout::LayoutCanvas(Canvas& canvas, Vector2 screenSize) {
    CanvasFrame frame;
    LayoutInto(canvas, screenSize, canvas.LayoutCache(), frame);
    return frame;
}

std::vector<CanvasFrame> UILayout::LayoutAll() {
    std::vector<CanvasFrame> frames;
    LayoutAll(frames);
    return frames;
}

void UILayout::LayoutAll(std::vector<CanvasFrame>& frames) {
    Vector2 screen{static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
    // Kept between passes for its capacity; a pass started by a driver gets its own list.
    static std::vector<Canvas*> kept;
    static bool keptInUse = false;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& roots = keptInUse ? own : kept;
    const bool usesKept = !keptInUse;
    keptInUse = true;
    Canvas::RootCanvases(roots);
    frames.resize(roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
        LayoutInto(*roots[i], screen, roots[i]->LayoutCache(), frames[i]);
    if (usesKept) keptInUse = false;
}

}  // namespace engine
