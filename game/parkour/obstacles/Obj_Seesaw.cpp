#include "game/parkour/obstacles/Obj_Seesaw.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/Rigidbody.h"

void Obj_Seesaw::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    // The board turns in the physics steps; frames in between draw it on its way.
    if (!GetComponent<engine::InterpolatedTransform>())
        GetGameObject().AddComponent<engine::InterpolatedTransform>();
}

void Obj_Seesaw::OnHit(CharacterMotor&, const engine::ControllerHit& hit) {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->AddForceAtPosition(hit.moveDirection * PUSH_FORCE, hit.point);
}
