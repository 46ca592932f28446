#include "engine/app/demo/DemoRunner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/render/Camera.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/ui/Joystick.h"

namespace engine {

void DemoRunner::Start() {
    controller_ = GetComponent<CharacterController>();
    look_ = GetComponentInChildren<PrimitiveCharacter>();
    start_ = transform().position();
}

Vector2 DemoRunner::StickValue() const {
    if (joystick) {
        Vector2 v = joystick->Direction();
        if (v.sqrMagnitude() > 0) return v;
    }
    return Input::Stick().value();
}

void DemoRunner::Update() {
    if (!controller_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;

    // Camera-relative: up on the stick runs away from the camera along the ground.
    Vector3 forward = Vector3::forward(), right = Vector3::right();
    if (Camera* cam = Camera::main()) {
        Vector3 f = cam->transform().forward();
        forward = Vector3(f.x, 0, f.z).normalized();
        if (forward.sqrMagnitude() == 0) forward = Vector3::forward();
        right = Vector3::Cross(Vector3::up(), forward);
    }
    Vector2 stick = StickValue();
    Vector3 move = (right * stick.x + forward * stick.y) * moveSpeed;

    // Ride along with whatever moved under us since the last frame.
    Vector3 carry;
    if (ground_ && controller_->isGrounded()) {
        carry = ground_->transform().position() - groundLastPosition_;
    }
    ground_.reset();

    if (controller_->isGrounded()) {
        verticalSpeed_ = Input::GetButtonDown(JUMP_BUTTON) ? jumpSpeed : -1.0f;  // keep pressed to the floor
    }
    verticalSpeed_ += gravity * dt;
    controller_->Move((move + Vector3::up() * verticalSpeed_) * dt + carry);
    if (controller_->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1.0f;

    float speed = Vector3(move.x, 0, move.z).magnitude();
    if (speed > 0.1f) {
        Quaternion facing = Quaternion::LookRotation(Vector3(move.x, 0, move.z));
        transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), facing, turnSpeed * dt));
    }
    if (look_) {
        const char* state = controller_->isGrounded() ? (speed > 0.1f ? "Run" : "Idle")
                                                      : (verticalSpeed_ > 0 ? "Jump" : "Fall");
        look_->SetState(state, look_->normalizedTime, speed);
    }
    if (transform().position().y < fallLimit) {
        transform().SetPosition(start_);
        verticalSpeed_ = 0;
    }
}

void DemoRunner::OnControllerColliderHit(const ControllerHit& hit) {
    if (hit.normal.y < 0.7f || !hit.collider) return;  // only floors carry
    ground_ = &hit.gameObject();
    groundLastPosition_ = ground_->transform().position();
}

}  // namespace engine
