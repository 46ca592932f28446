#pragma once
// Draws the eye to an object: while it is active it swells to 1.05 and back (0.5 s) and
// rests 0.75 s, over and over, in real time.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class PunchScaleLoop : public engine::Component {
public:
    static constexpr float PUNCH_SCALE = 1.05f;  // times the resting scale
    static constexpr float PUNCH_TIME = 0.25f;   // seconds each way
    static constexpr float REST_TIME = 0.75f;    // seconds of real time between punches

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence Loop();
    engine::Vector3 restScale = engine::Vector3::One();
};
