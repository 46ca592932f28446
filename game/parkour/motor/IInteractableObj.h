#pragma once
// An obstacle that reacts when a moving character touches it (spring pads, breakable planks,
// switches). It sits on an object tagged "Interactable".
#include "engine/physics/ControllerHit.h"

class CharacterMotor;

class IInteractableObj {
public:
    virtual ~IInteractableObj() = default;
    // `hit` carries the touched collider, the contact point and normal, and the move direction.
    virtual void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) = 0;
};
