#include "game/parkour/obstacles/Obj_Floating.h"

#include "engine/core/Time.h"

using engine::Vector3;

void Obj_Floating::Start() {
    startPos = transform().position();
    lowestPos = startPos + Vector3::down() * distance;
    started = true;
}

void Obj_Floating::OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) {
    if (Vector3::Angle(hit.moveDirection, Vector3::down()) > angleLimit) return;
    onHit = true;
    lastHitFrame = engine::Time::frameCount();
    motor = &characterMotor;
}

void Obj_Floating::FixedUpdate() {
    if (!started) return;
    bool pressed =
        onHit || (motor && motor->IsGrounded() && engine::Time::frameCount() - lastHitFrame < PRESS_FRAMES);
    float step = speed * engine::Time::fixedDeltaTime();
    Vector3 position = transform().position();
    if (pressed) {
        if (position.y > lowestPos.y)
            transform().SetPosition(Vector3::MoveTowards(position, lowestPos, step));
        onHit = false;
    } else if (position.y < startPos.y) {
        transform().SetPosition(Vector3::MoveTowards(position, startPos, step));
    }
}
