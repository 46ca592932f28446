#pragma once
// A board on a hinge (engine HingeJoint on the same object): every touch pushes it at the
// contact point along the character's move, so it tilts under the character's weight.
#include "engine/core/Component.h"
#include "game/parkour/motor/IInteractableObj.h"

namespace engine {
class Rigidbody;
}

class Obj_Seesaw : public engine::Component, public IInteractableObj {
public:
    static constexpr float PUSH_FORCE = 10;  // N per unit of move direction, each touch

    void Awake() override;
    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;

private:
    engine::Rigidbody* rb = nullptr;
};
