#pragma once
// Landing on the pad launches the character along the pad's up direction; touches from the side
// do nothing.
#include "engine/core/Component.h"
#include "game/parkour/motor/IInteractableObj.h"

class Obj_SpringPad : public engine::Component, public IInteractableObj {
public:
    static constexpr float FORCE_SCALE = 10;  // impulse m/s per unit of force
    // Cosine of the widest angle between the contact normal and the pad's up that counts as
    // landing on it (60°).
    static constexpr float MIN_TOP_NORMAL = 0.5f;

    float force = 10;  // launch strength; the impulse is force × FORCE_SCALE m/s

    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;
};
