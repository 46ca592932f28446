/*
 * Pushes a character through the zone on each stay call, and holds its gravity from enter to exit
 * if Awake found the stream steep enough.
 */
#include "game/parkour/obstacles/Obj_AirForce.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/parkour/motor/CharacterMotor.h"

using engine::Vector3;

void Obj_AirForce::Awake() {
    box = GetComponent<engine::BoxCollider>();
    Vector3 forward = GetTransform().Forward();
    // A zero forward has no angle to measure and counts as lifting. The comparison is strict, so
    // exactly 45 degrees leaves gravity on.
    ignoreGravity_ = forward.SqrMagnitude() == 0 || Vector3::Angle(Vector3::Up(), forward) < MAX_LIFT_ANGLE;
}

void Obj_AirForce::OnEnter(CharacterMotor& motor) {
    if (ignoreGravity_) motor.SetIgnoreGravity(true);
}

void Obj_AirForce::OnStay(CharacterMotor& motor) {
    if (!box) return;
    float top = box->GetBounds().Max().y;
    // At force 10 and a step of 0.02 s, one call moves the character 0.2 m.
    if (motor.GetTransform().Position().y < top - AIR_TOP_MARGIN)
        motor.Move(GetTransform().Forward() * force * engine::Time::FixedDeltaTime());
}

void Obj_AirForce::OnExit(CharacterMotor& motor) {
    if (ignoreGravity_) motor.SetIgnoreGravity(false);
}
