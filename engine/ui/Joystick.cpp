/*
 * Turns one finger's screen position into a stick value and a thumb position. OnPointerDown claims
 * the stick by storing the pointer's id, and drags and releases count only when their id matches.
 * Follow computes both input_ and the thumb from the same offset, and Release undoes the claim.
 * Readers go through Raw, which picks the finger or the virtual stick, and Update mirrors that
 * value on the thumb while no finger holds it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Joystick::ValueFor(Vector2 offset, float radius, float range, float deadZone) {
    float reach = radius * range;
    // Written as a negated test so that a NaN reach also gives zero, as a missing or flat ring
    // does.
    if (!(reach > 0)) return Vector2::Zero();
    Vector2 v = offset / reach;
    float m = v.Magnitude();
    if (m > 1) {
        v = v / m;
        m = 1;
    }
    // The cap at 0.99 keeps the divisor 1 - dz above zero.
    float dz = std::clamp(deadZone, 0.0f, 0.99f);
    if (m <= dz) return Vector2::Zero();
    // Rescales the length and keeps the direction. With radius 100, range 1 and dead zone 0.1, an
    // offset of (55, 0) has m = 0.55, so the result is (0.45 / 0.9, 0) = (0.5, 0). The return
    // above also keeps m = 0 out of this division.
    return v * (((m - dz) / (1 - dz)) / m);
}

Vector2 Joystick::Raw() const {
    if (!IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetGameObject())) return Vector2::Zero();
    Vector2 v = IsHeld() ? input_ : (followVirtualStick ? Input::Stick().Value() : Vector2::Zero());
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    return v;
}

float Joystick::Horizontal() const {
    return Raw().x;
}
float Joystick::Vertical() const {
    return Raw().y;
}

float Joystick::Radius() const {
    RectTransform* bg = background.get();
    if (!bg) return 0;
    // Includes the ring's scale because offsets are measured in the area's space. PlaceHandle
    // leaves it out, since the thumb is a child and inherits it: a ring 200 wide at scale 0.5 has
    // radius 50 here, but its thumb travels 100.
    return bg->Rect().width * 0.5f * std::fabs(bg->LocalScale().x);
}

void Joystick::PlaceHandle(Vector2 unitOffset) {
    RectTransform* bg = background.get();
    RectTransform* h = handle.get();
    if (!bg || !h) return;
    // The thumb's travel in the ring's own units.
    float r = bg->Rect().width * 0.5f * handleRange;
    // Pins the thumb to the ring's centre, so that anchoredPosition is the offset from there.
    h->anchorMin = h->anchorMax = {0.5f, 0.5f};
    h->anchoredPosition = unitOffset * r;
}

void Joystick::Follow(Vector2 screen) {
    auto* area = GetComponent<RectTransform>();
    RectTransform* bg = background.get();
    Vector2 local;
    if (!area || !bg || !area->ScreenToLocal(screen, local)) return;
    Vector3 centre3 = bg->GetTransform().LocalPosition();
    Vector2 offset = local - Vector2(centre3.x, centre3.y);
    float radius = Radius();
    input_ = ValueFor(offset, radius, handleRange, deadZone);
    float reach = radius * handleRange;
    // The thumb uses the offset without the dead zone, so it stays under the finger even while
    // input_ is still zero.
    Vector2 unit = reach > 0 ? offset / reach : Vector2::Zero();
    if (unit.Magnitude() > 1) unit = unit.Normalized();
    PlaceHandle(unit);
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (IsHeld() || !CanvasGroup::AllowsInteraction(GetGameObject())) return;  // one thumb at a time
    auto* area = GetComponent<RectTransform>();
    RectTransform* bg = background.get();
    if (!area || !bg) return;
    pointerId_ = eventData.pointerId;
    if (floating) {
        Vector2 local;
        if (area->ScreenToLocal(eventData.position, local)) {
            // Both views of the resting place, so the release restores it even when no layout
            // pass ran in between (a tap within one frame).
            restAnchored_ = bg->anchoredPosition;
            restLocal_ = bg->GetTransform().LocalPosition();
            restKnown_ = true;
            // Has to come before Follow: with the ring already under the finger, the offset starts
            // at zero and so does the value.
            bg->GetTransform().SetLocalPosition({local.x, local.y, restLocal_.z});
        }
    }
    Follow(eventData.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId == pointerId_) Follow(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId == pointerId_) Release();
}

void Joystick::Release() {
    pointerId_ = NONE;
    input_ = Vector2::Zero();
    if (floating && restKnown_) {
        if (RectTransform* bg = background.get()) {
            bg->anchoredPosition = restAnchored_;
            bg->GetTransform().SetLocalPosition(restLocal_);
        }
        restKnown_ = false;
    }
    PlaceHandle(Vector2::Zero());
}

void Joystick::Awake() {
    RectTransform::Ensure(GetGameObject());
}

void Joystick::Update() {
    if (!IsHeld()) PlaceHandle(Raw());  // show the keyboard's push with the thumb
}

void Joystick::OnDisable() {
    // Without this, a stick disabled under a finger would keep its pointer id, and OnPointerDown
    // would refuse new presses after it is enabled again.
    if (IsHeld()) Release();
}

}  // namespace engine
