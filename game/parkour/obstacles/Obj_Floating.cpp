/*
 * Touches only record a press; FixedUpdate does the moving, towards lowestPos while pressed and
 * back to startPos otherwise.
 */
#include "game/parkour/obstacles/Obj_Floating.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Time.h"

using engine::Vector3;

void Obj_Floating::Start() {
    startPos = GetTransform().Position();
    lowestPos = startPos + Vector3::Down() * distance;
    started = true;
    if (!GetComponent<engine::InterpolatedTransform>())
        GetGameObject().AddComponent<engine::InterpolatedTransform>();
}

void Obj_Floating::OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) {
    if (Vector3::Angle(hit.moveDirection, Vector3::Down()) > angleLimit) return;
    onHit = true;
    lastHitFrame = engine::Time::FixedStepCount();
    motor = &characterMotor;
}

void Obj_Floating::FixedUpdate() {
    // Both end positions are unset until Start has stored them.
    if (!started) return;
    // The press outlasts the touch while the motor stays grounded: after a last hit in step 100,
    // steps 101 and 102 still press and 103 does not.
    bool pressed = onHit || (motor && motor->IsGrounded() &&
                             engine::Time::FixedStepCount() - lastHitFrame < PRESS_FRAMES);
    float step = speed * engine::Time::FixedDeltaTime();
    Vector3 position = GetTransform().Position();
    if (pressed) {
        if (position.y > lowestPos.y)
            GetTransform().SetPosition(Vector3::MoveTowards(position, lowestPos, step));
        onHit = false;
    } else if (position.y < startPos.y) {
        GetTransform().SetPosition(Vector3::MoveTowards(position, startPos, step));
    }
}
