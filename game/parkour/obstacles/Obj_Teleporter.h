#pragma once
// Any touch sends the character to `destination`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/parkour/motor/IInteractableObj.h"

class Obj_Teleporter : public engine::Component, public IInteractableObj {
public:
    engine::Ref<engine::GameObject> destination;  // where the character arrives (position and rotation)

    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;
};
