#include "game/parkour/obstacles/Obj_SpringPad.h"

#include "engine/physics/ControllerHit.h"
#include "game/parkour/motor/CharacterMotor.h"

void Obj_SpringPad::OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) {
    if (!CharacterMotor::SurfaceHit(hit)) return;
    // A grounded character's move always leans downward (the motor holds it onto the ground),
    // so walking into the pad's side would pass the test above: the contact must also be on the
    // pad's top face.
    engine::Vector3 up = GetTransform().Up();
    if (engine::Vector3::Dot(hit.normal, up) < MIN_TOP_NORMAL) return;
    characterMotor.SpringJump(up * force * FORCE_SCALE);
}
