#pragma once
// An air stream filling a box zone: pushes the character along the object's forward direction
// until its feet are AIR_TOP_MARGIN below the top of the box. A stream within 45° of straight up
// also holds the character's fall, so it floats there.
#include "engine/core/Component.h"
#include "game/parkour/motor/IStayableObj.h"

namespace engine {
class BoxCollider;
}

class Obj_AirForce : public engine::Component, public IStayableObj {
public:
    static constexpr float AIR_TOP_MARGIN = 1;   // m below the top where the push stops
    static constexpr float MAX_LIFT_ANGLE = 45;  // degrees from up within which gravity is held

    float force = 10;  // push speed, m/s

    bool IgnoreGravity() const { return ignoreGravity_; }

    void Awake() override;
    void OnEnter(CharacterMotor& motor) override;
    void OnStay(CharacterMotor& motor) override;
    void OnExit(CharacterMotor& motor) override;

private:
    engine::BoxCollider* box = nullptr;
    bool ignoreGravity_ = false;
};
