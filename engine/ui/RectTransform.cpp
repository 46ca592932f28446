/*
 * Computes an element's rectangle and place from its parent's rectangle, and converts between its
 * own space and the screen. ApplyLayout sets rect_ and the Transform's local position;
 * SetScreenMap supplies the map that the corner and hit tests use. Those queries therefore answer
 * for the last layout pass, not for fields changed since.
 */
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
    return {toScreen_.Apply({rect_.XMin(), rect_.YMin()}), toScreen_.Apply({rect_.XMin(), rect_.YMax()}),
            toScreen_.Apply({rect_.XMax(), rect_.YMax()}), toScreen_.Apply({rect_.XMax(), rect_.YMin()})};
}

// Starts from one corner and widens over all four, because rotation or a negative scale can make
// any of them the lowest or highest.
UIRect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UIRect::MinMax(lo, hi);
}

// On failure local is left untouched, so callers must check the result before using it.
bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    if (!toScreen_.Invertible()) return false;
    local = toScreen_.Inverse().Apply(screen);
    return true;
}

// Tests in the element's own space, so a rotated element is hit by its true shape and not by its
// screen bounds.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect_.Contains(local);
}

// Stretched anchors 0 to 1 in a parent 400 wide with sizeDelta.x = -20 give 380; equal anchors
// leave sizeDelta alone as the size.
Vector2 RectTransform::SizeIn(const UIRect& parentRect) const {
    return {parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// The pivot picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give the
// fraction 0.4.
Vector2 RectTransform::AnchorReference(const UIRect& parentRect) const {
    Vector2 f{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
              anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {parentRect.x + parentRect.width * f.x, parentRect.y + parentRect.height * f.y};
}

Vector2 RectTransform::LocalScale() const {
    const Vector3& s = GetTransform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vector2 scale) {
    GetTransform().SetLocalScale({scale.x, scale.y, GetTransform().LocalScale().z});
}

float RectTransform::LocalRotation() const {
    return GetTransform().LocalEulerAngles().z;
}

// Sets the x and y angles to zero, so any tilt the Transform had is lost.
void RectTransform::SetLocalRotation(float degrees) {
    GetTransform().SetLocalEulerAngles({0, 0, degrees});
}

void RectTransform::SetAsLastSibling() {
    GetTransform().SetAsLastSibling();
}
void RectTransform::SetAsFirstSibling() {
    GetTransform().SetAsFirstSibling();
}

void RectTransform::ApplyLayout(const UIRect& parentRect) {
    Vector2 size = SizeIn(parentRect);
    // Puts the pivot at the origin: width 100 with pivot 0.25 runs from -25 to 75.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    Vector2 ref = AnchorReference(parentRect);
    Transform& t = GetTransform();
    Vector3 local = t.LocalPosition();
    Vector2 localXY{local.x, local.y};
    if (!synced_) {
        // A new element takes its authored anchoredPosition, unless only its Transform was
        // given a place (code that positions a fresh object by its local position).
        if (anchoredPosition == Vector2::Zero() && !(localXY == Vector2::Zero()))
            anchoredPosition = localXY - ref;
    } else if (anchoredPosition == syncedAnchored_ && !(localXY == syncedLocal_)) {
        anchoredPosition = localXY - ref;  // moved through its Transform (a tween, a follower)
    }
    // If neither view changed, the offset holds and the element follows its anchors. With ref.x
    // going from 200 to 300 and an offset of -10, it moves from 190 to 290.
    Vector2 placed = ref + anchoredPosition;
    if (!(placed == localXY)) t.SetLocalPosition({placed.x, placed.y, local.z});
    synced_ = true;
    // Remembers both views as they stand now; the next pass compares against them to tell which
    // one was changed.
    syncedLocal_ = placed;
    syncedAnchored_ = anchoredPosition;
}

}  // namespace engine
