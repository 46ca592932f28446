#pragma once
// An animated on/off switch: two images travel together between the off and on places and
// cross-fade, following the on/off control on the same object.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

class SwitchToggle : public engine::Component {
public:
    static constexpr float ANIMATION_DURATION = 0.2f;  // seconds

    engine::Ref<engine::Image> activeImage;    // seen when on
    engine::Ref<engine::Image> inActiveImage;  // seen when off
    engine::Ref<engine::Toggle> toggle;        // found on this object
    engine::Vector3 activePos;                 // local position of activeImage, as authored
    engine::Vector3 inActivePos;               // local position of inActiveImage, as authored
    engine::TweenPtr tween;

    void OnSwitch(bool on) { OnSwitch(on, true); }
    void OnSwitch(bool on, bool audio);

    void Awake() override;
    void OnEnable() override;

private:
    void Apply(bool on, float t);
};
