/*
 * Turns pointer positions into a value and the value into anchors for the fill and the handle. A
 * press or drag becomes a 0..1 share of the track in UpdateFromPointer, then passes through
 * SetNormalizedValue and SetValue, which drops unchanged values, to SetValueWithoutNotify, which
 * stores it and calls DriveLayout. Direction matters only at the two ends of that path, where
 * Reversed flips the share; the value itself knows nothing of it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // The limits may be authored in either order. NaN would pass through std::clamp, so a value
    // that is not finite becomes the lower limit.
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    DriveLayout();
}

void Slider::SetValue(float v) {
    float next = Clamped(v);
    if (next == value) return;
    SetValueWithoutNotify(next);
    // Sent last, so a listener finds the new value and the new anchors in place.
    onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, Clamped(value));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n)));
}

// The handle's parent comes first, then the fill's, because their anchors are shares of that
// parent; measuring along it makes the handle land under the pointer.
RectTransform* Slider::Track() const {
    if (RectTransform* h = handleRect.get(); h && h->GetTransform().Parent()) {
        return h->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
    }
    if (RectTransform* f = fillRect.get(); f && f->GetTransform().Parent()) {
        return f->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
    }
    return GetComponent<RectTransform>();
}

void Slider::UpdateFromPointer(Vector2 screen) {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !track->ScreenToLocal(screen, local)) return;
    const UIRect& r = track->Rect();
    local = local - grabOffset_;
    // On a track from -100 with width 200, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. A track without length gives 0.
    float n = Vertical() ? (r.height > 0 ? (local.y - r.YMin()) / r.height : 0)
                         : (r.width > 0 ? (local.x - r.XMin()) / r.width : 0);
    n = Mathf::Clamp01(n);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    grabOffset_ = Vector2::Zero();
    RectTransform* track = Track();
    RectTransform* handle = handleRect.get();
    if (track && handle && handle->ContainsScreenPoint(eventData.position)) {
        // Held by the handle: keep the grip's offset instead of jumping the handle to the finger.
        Vector2 onTrack, centre;
        if (track->ScreenToLocal(eventData.position, onTrack) &&
            track->ScreenToLocal(handle->LocalToScreen().Apply(handle->Rect().Center()), centre)) {
            // Both points are in track space, as UpdateFromPointer needs. Taken 6 right of the
            // centre, the handle stays 6 behind the pointer during the drag, and the press itself
            // leaves the value alone.
            grabOffset_ = Vertical() ? Vector2(0, onTrack.y - centre.y) : Vector2(onTrack.x - centre.x, 0);
        }
        return;
    }
    UpdateFromPointer(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateFromPointer(eventData.position);
}

void Slider::DriveLayout() {
    float n = NormalizedValue();
    int axis = Vertical() ? 1 : 0;
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.get()) {
        // The fill grows from the slider's start: its anchors run from the start to the value.
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. Only the sliding axis is
        // written; the other keeps its authored anchors.
        if (Reversed()) {
            set(mn, 1 - n);
            set(mx, 1);
        } else {
            set(mn, 0);
            set(mx, n);
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = Reversed() ? 1 - n : n;
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        set(mn, at);
        set(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

}  // namespace engine
