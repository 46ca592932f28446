/*
 * Moves the content's anchoredPosition on a drag, during the glide after it, and on request. Drag
 * and glide both go through MoveContent, which shifts first, gets the overshoot from ClampOffset
 * and shifts back, so listeners hear only the corrected position. Bounds works out both rectangles
 * afresh at each call, so a changed size needs no notice. OnBeginDrag picks the one pointer that
 * OnDrag and OnEndDrag answer to, and LateUpdate moves nothing while it holds on.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float TOLERANCE = 0.001f;

float Axis(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int a, float f) {
    (a == 0 ? v.x : v.y) = f;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Vector2& cmin, Vector2& cmax, Vector2& vmin, Vector2& vmax) const {
    RectTransform* view = View();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    const UIRect& vr = view->Rect();
    Vector2 size = c->SizeIn(vr);
    Vector2 scale = c->LocalScale();
    size = {size.x * scale.x, size.y * scale.y};
    Vector2 pivotAt = c->PivotPositionIn(vr);
    cmin = {pivotAt.x - c->pivot.x * size.x, pivotAt.y - c->pivot.y * size.y};
    cmax = cmin + size;
    vmin = vr.Min();
    vmax = vr.Max();
    return true;
}

Vector2 ScrollRect::ClampOffset() const {
    Vector2 offset;
    Vector2 cmin, cmax, vmin, vmax;
    if (movementType != MovementType::Clamped || !Bounds(cmin, cmax, vmin, vmax)) return offset;
    RectTransform* c = content.get();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float lo = Axis(cmin, a), hi = Axis(cmax, a);
        float excess = (Axis(vmax, a) - Axis(vmin, a)) - (hi - lo);
        if (excess > 0) {
            // Smaller than the view: it rests where its pivot puts it.
            float p = Axis(c->pivot, a);
            // With 60 to spare and pivot 0.5 each end moves out by 30; the span then equals the
            // view and is held like larger content.
            lo -= excess * p;
            hi += excess * (1 - p);
        }
        float minOffset = Axis(vmin, a) - lo, maxOffset = Axis(vmax, a) - hi;
        // The span is now at least as long as the view, so it can leave a gap at one edge only.
        // View 0..100 and content 20..320 give -20, which closes the gap on the left.
        if (minOffset < -TOLERANCE) {
            SetAxis(offset, a, minOffset);
        } else if (maxOffset > TOLERANCE) {
            SetAxis(offset, a, maxOffset);
        }
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 localDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) localDelta.x = 0;
    if (!vertical) localDelta.y = 0;
    Vector2 before = c->anchoredPosition;
    c->anchoredPosition = c->anchoredPosition + localDelta;
    Vector2 offset = ClampOffset();
    c->anchoredPosition = c->anchoredPosition + offset;
    // Stopped by an edge: the glide ends on that axis.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    // Compared after the correction, so pushing against an edge raises no event.
    if (!(c->anchoredPosition == before)) onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector2 cmin, cmax, vmin, vmax, n;
    if (!Bounds(cmin, cmax, vmin, vmax)) return n;
    for (int a = 0; a < 2; ++a) {
        float csize = Axis(cmax, a) - Axis(cmin, a), vsize = Axis(vmax, a) - Axis(vmin, a);
        // Content that fits has no range to divide by and reports just 0 or 1. Content -50..250 in
        // a view 0..100 gives 50 / 200 = 0.25.
        float value = csize <= vsize ? (Axis(vmin, a) > Axis(cmin, a) ? 1.0f : 0.0f)
                                     : (Axis(vmin, a) - Axis(cmin, a)) / (csize - vsize);
        SetAxis(n, a, value);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Vector2 cmin, cmax, vmin, vmax;
    RectTransform* c = content.get();
    if (!Bounds(cmin, cmax, vmin, vmax)) return;
    Vector2 delta;
    for (int a = 0; a < 2; ++a) {
        float csize = Axis(cmax, a) - Axis(cmin, a), vsize = Axis(vmax, a) - Axis(vmin, a);
        if (csize <= vsize) continue;
        // The inverse of NormalizedPosition: 0.25 with 200 to scroll puts the content's lower end
        // 50 before the view's.
        float target = Axis(vmin, a) - Mathf::Clamp01(Axis(position, a)) * (csize - vsize);
        SetAxis(delta, a, target - Axis(cmin, a));
    }
    velocity_ = Vector2::Zero();
    Vector2 before = c->anchoredPosition;
    c->anchoredPosition = c->anchoredPosition + delta;
    if (!(c->anchoredPosition == before)) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (dragging_) return;  // one finger scrolls at a time
    dragging_ = true;
    dragPointer_ = eventData.pointerId;
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId != dragPointer_) return;
    RectTransform* view = View();
    if (!view || !view->LocalToScreen().Invertible()) return;
    Vector2 local = view->LocalToScreen().Inverse().ApplyVector(eventData.delta);
    MoveContent(local);
    float dt = Time::UnscaledDeltaTime();
    if (dt > 0) {
        Vector2 now = local / dt;
        // Blends towards the latest speed to smooth uneven frames: a 0.02 s frame counts for 20%,
        // one of 0.1 s or longer replaces the old speed.
        velocity_ = velocity_ + (now - velocity_) * Mathf::Clamp01(dt * 10);
    }
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    if (!dragging_ && inertia && velocity_.SqrMagnitude() > 0 && dt > 0) {
        // The power of dt makes the slowdown independent of frame rate: at 0.135, half a second
        // leaves about 37% of the speed.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.Magnitude() < 1) velocity_ = Vector2::Zero();
        MoveContent(velocity_ * dt);
    } else if (!dragging_) {
        velocity_ = Vector2::Zero();
        MoveContent(Vector2::Zero());  // the content or the view may have changed size
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::Zero();
}

}  // namespace engine
