#pragma once
// A value between minValue and maxValue picked by dragging along a track. The fill rectangle
// stretches from the start of its parent to the value, the handle sits at the value (both are
// placed by the slider's anchors, so author them as children of a track that spans the slider).
// A press on the track jumps there; a press on the handle keeps the grip where it took it.
// `value` is the authored value; SetValue clamps, rounds and tells onValueChanged when the value
// changes; SetValueWithoutNotify does not tell.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/ILayoutDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public ILayoutDriver {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void DriveLayout() override;

private:
    float Clamped(float v) const;
    bool Vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    RectTransform* Track() const;  // the rectangle the value is measured along
    void UpdateFromPointer(Vector2 screen);

    Vector2 grabOffset_;  // own-space offset of the pointer from the handle's centre
};

}  // namespace engine
