/*
 * Moves a character controller from stick input once a frame, carries it along with the object it
 * stands on, and picks the animation state from the result. Start caches the components and the
 * respawn point that Update later uses. Update turns the stick into a camera-relative velocity,
 * adds gravity and the platform's shift, and makes a single Move. OnControllerColliderHit supplies
 * the floor and its position, from which the next Update works out that shift.
 */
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
    start_ = GetTransform().Position();
}

Vector2 DemoRunner::StickValue() const {
    if (joystick) {
        Vector2 v = joystick->Direction();
        // A resting on-screen joystick falls through to the input stick, so both stay usable.
        if (v.SqrMagnitude() > 0) return v;
    }
    return Input::Stick().Value();
}

void DemoRunner::Update() {
    if (!controller_) return;
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;

    // Camera-relative: up on the stick runs away from the camera along the ground.
    Vector3 forward = Vector3::Forward(), right = Vector3::Right();
    if (Camera* cam = Camera::Main()) {
        Vector3 f = cam->GetTransform().Forward();
        forward = Vector3(f.x, 0, f.z).Normalized();
        // A camera looking straight down has no direction along the ground, so world forward
        // stands in.
        if (forward.SqrMagnitude() == 0) forward = Vector3::Forward();
        // With up (0,1,0) and forward (0,0,1) the cross product gives (1,0,0); swapping the
        // arguments would mirror the steering.
        right = Vector3::Cross(Vector3::Up(), forward);
    }
    Vector2 stick = StickValue();
    Vector3 move = (right * stick.x + forward * stick.y) * moveSpeed;

    // Ride along with whatever moved under us since the last frame.
    Vector3 carry;
    if (ground_ && controller_->IsGrounded()) {
        carry = ground_->GetTransform().Position() - groundLastPosition_;
    }
    // Carrying needs a fresh floor hit after this point, so an old platform can't drag the runner.
    ground_.reset();

    if (controller_->IsGrounded()) {
        verticalSpeed_ = Input::GetButtonDown(JUMP_BUTTON) ? jumpSpeed : -1.0f;  // keep pressed to the floor
    }
    verticalSpeed_ += gravity * dt;
    // The carry is already a distance, so it stays outside the multiplication by dt.
    controller_->Move((move + Vector3::Up() * verticalSpeed_) * dt + carry);
    if (controller_->IsGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1.0f;

    float speed = Vector3(move.x, 0, move.z).Magnitude();
    if (speed > 0.1f) {
        Quaternion facing = Quaternion::LookRotation(Vector3(move.x, 0, move.z));
        GetTransform().SetRotation(
            Quaternion::RotateTowards(GetTransform().Rotation(), facing, turnSpeed * dt));
    }
    if (look_) {
        const char* state = controller_->IsGrounded() ? (speed > 0.1f ? "Run" : "Idle")
                                                      : (verticalSpeed_ > 0 ? "Jump" : "Fall");
        look_->SetState(state, look_->normalizedTime, speed);
    }
    if (GetTransform().Position().y < fallLimit) {
        GetTransform().SetPosition(start_);
        verticalSpeed_ = 0;
    }
}

void DemoRunner::OnControllerColliderHit(const ControllerHit& hit) {
    // 0.7 admits slopes up to about 45 degrees.
    if (hit.normal.y < 0.7f || !hit.collider) return;  // only floors carry
    ground_ = &hit.GetGameObject();
    groundLastPosition_ = ground_->GetTransform().Position();
}

}  // namespace engine
