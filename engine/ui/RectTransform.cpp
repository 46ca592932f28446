#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    return {toScreen_.Apply({rect_.xMin(), rect_.yMin()}), toScreen_.Apply({rect_.xMin(), rect_.yMax()}),
            toScreen_.Apply({rect_.xMax(), rect_.yMax()}), toScreen_.Apply({rect_.xMax(), rect_.yMin()})};
}

UIRect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UIRect::MinMax(lo, hi);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    if (!toScreen_.Invertible()) return false;
    local = toScreen_.Inverse().Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect_.Contains(local);
}

Vector2 RectTransform::SizeIn(const UIRect& parentRect) const {
    return {parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::AnchorReference(const UIRect& parentRect) const {
    Vector2 f{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
              anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {parentRect.x + parentRect.width * f.x, parentRect.y + parentRect.height * f.y};
}

Vector2 RectTransform::localScale() const {
    const Vector3& s = transform().localScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vector2 scale) {
    transform().SetLocalScale({scale.x, scale.y, transform().localScale().z});
}

float RectTransform::localRotation() const {
    return transform().localEulerAngles().z;
}

void RectTransform::SetLocalRotation(float degrees) {
    transform().SetLocalEulerAngles({0, 0, degrees});
}

void RectTransform::SetAsLastSibling() {
    transform().SetAsLastSibling();
}
void RectTransform::SetAsFirstSibling() {
    transform().SetAsFirstSibling();
}

void RectTransform::ApplyLayout(const UIRect& parentRect) {
    Vector2 size = SizeIn(parentRect);
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    Vector2 ref = AnchorReference(parentRect);
    Transform& t = transform();
    Vector3 local = t.localPosition();
    Vector2 localXY{local.x, local.y};
    if (!synced_) {
        // A new element takes its authored anchoredPosition, unless only its Transform was
        // given a place (code that positions a fresh object by its local position).
        if (anchoredPosition == Vector2::zero() && !(localXY == Vector2::zero()))
            anchoredPosition = localXY - ref;
    } else if (anchoredPosition == syncedAnchored_ && !(localXY == syncedLocal_)) {
        anchoredPosition = localXY - ref;  // moved through its Transform (a tween, a follower)
    }
    Vector2 placed = ref + anchoredPosition;
    if (!(placed == localXY)) t.SetLocalPosition({placed.x, placed.y, local.z});
    synced_ = true;
    syncedLocal_ = placed;
    syncedAnchored_ = anchoredPosition;
}

}  // namespace engine
