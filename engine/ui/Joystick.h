#pragma once
// The on-screen movement stick. Its object is the touch area; `background` (a child) is the
// stick's ring and `handle` (a child of the background) its thumb. A finger landing in the area
// takes the stick: a floating stick moves its ring to where the thumb landed, then the thumb
// follows the finger within the ring. Horizontal and Vertical are the thumb's offset over the
// ring's radius (times handleRange), in -1..1, kept within the unit circle, with a dead zone
// around the centre (values past it start from 0). Without a finger the stick reads the
// keyboard's and controller's VirtualStick, and shows it with the thumb. While a canvas group
// above it is not interactable (a dead player's controls) it reads 0.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;  // ring radii the thumb may travel
    float deadZone = 0.1f;  // 0..1 of the range
    AxisOptions axisOptions = AxisOptions::Both;
    bool floating = true;  // the ring moves to where the thumb lands
    bool followVirtualStick = true;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool IsHeld() const { return pointerId_ != NONE; }

    // The stick's value for a thumb at `offset` from the ring's centre, ring radius `radius`
    // (same units), before the axis options.
    static Vector2 ValueFor(Vector2 offset, float radius, float handleRange, float deadZone);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int NONE = -1000000;
    Vector2 Raw() const;
    void Follow(Vector2 screen);
    void Release();
    float Radius() const;  // the ring's radius in the area's units
    void PlaceHandle(Vector2 unitOffset);

    int pointerId_ = NONE;
    Vector2 input_;
    Vector2 restAnchored_;
    Vector3 restLocal_;
    bool restKnown_ = false;
};

}  // namespace engine
