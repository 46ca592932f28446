/*
 * Moves a character in fixed steps: the ground test runs first, and its result together with the
 * stored input decides the velocity handed to the CharacterController. Init has to come first,
 * since steps and jumps do nothing without a controller. Input stays in force from step to step
 * until replaced, and the two lock lists hold back input and stepping separately.
 */
#include "game/parkour/motor/BaseMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/data/RefData.h"
#include "game/services/AudioManager.h"

using engine::Vector2;
using engine::Vector3;

void BaseMotor::Init(engine::GameObject* model) {
    if (!model) throw engine::ArgumentNullException("model");
    controller = GetComponent<engine::CharacterController>();
    if (!controller) throw engine::ArgumentException("The character has no CharacterController.", "model");
    anim = model->GetComponentInChildren<engine::Animator>(true);
    groundedRadius = controller->radius * 0.75f;
    // Moved in steps, drawn between them.
    if (!GetComponent<engine::InterpolatedTransform>())
        GetGameObject().AddComponent<engine::InterpolatedTransform>();
}

void BaseMotor::SetMovement(Vector2 moveHoriz) {
    if (!LockInput()) inputHoriz = moveHoriz;
}

void BaseMotor::DoJump() {
    if (!controller || LockInput() || LockUpdate() || !isGrounded) return;
    // Launch speed that just reaches JumpHeight; gravity has to be negative for the root to exist.
    // With the defaults it is sqrt(-2 * 2 * -30), about 10.95 m/s.
    velocityY = std::sqrt(-2 * JumpHeight() * Gravity());
    if (anim) anim->SetTrigger(ANIM_DO_JUMP);
    if (isPlayer) {
        if (const RefData* ref = RefData::I()) AudioManager::Play(ref->audio.jump);
    }
}

void BaseMotor::FixedUpdate() {
    if (!controller || LockUpdate()) return;
    GroundedCheck();
    Move();
}

void BaseMotor::GroundedCheck() {
    bool grounded = engine::Physics::CheckSphere(GetTransform().Position(), GroundedRadius(), groundLayers,
                                                 engine::QueryTriggerInteraction::Ignore);
    if (grounded != isGrounded) {
        isGrounded = grounded;
        if (grounded) {
            if (isPlayer) {
                if (const RefData* ref = RefData::I()) AudioManager::Play(ref->audio.landing);
            }
            // Drops a fall trigger not yet consumed, so it cannot fire after the landing.
            if (anim) anim->ResetTrigger(ANIM_DO_FALL);
        } else {
            fallTimeoutDelta = fallTimeout;
        }
        if (anim) anim->SetBool(ANIM_GROUNDED, grounded);
    }
    // The trigger fires once per fall, in the step that takes the counter to zero or below; after
    // that this test fails until the ground is left again.
    if (!isGrounded && fallTimeoutDelta > 0) {
        fallTimeoutDelta -= engine::Time::DeltaTime();
        if (fallTimeoutDelta <= 0 && anim) anim->SetTrigger(ANIM_DO_FALL);
    }
}

void BaseMotor::Move() {
    float dt = engine::Time::DeltaTime();
    if (isGrounded) {
        // Only a downward speed is replaced: in a jump's first steps the sphere may still touch
        // the ground, and the rise must survive that.
        if (velocityY < 0) velocityY = -0.5f * MoveSpeed();
    } else {
        // With gravity -30 the fall speed stops growing at -15 m/s, half a second after falling
        // from rest.
        velocityY = std::max(0.5f * Gravity(), velocityY + Gravity() * dt);
    }
    if (inputHoriz.SqrMagnitude() > 0.001f) {
        velocityXZ = inputHoriz * MoveSpeed();
    } else if (isGrounded) {
        float length = velocityXZ.Magnitude();
        float brake = acceleration * dt;
        // Braking by 28 m/s² ends a 7 m/s run in a quarter second. The comparison also catches
        // length zero before the division.
        velocityXZ = length <= brake ? Vector2::Zero() : velocityXZ * ((length - brake) / length);
    }
    controller->Move(Vector3(velocityXZ.x, velocityY, velocityXZ.y) * dt);
    if (velocityXZ.SqrMagnitude() >= 1e-10f) {
        engine::Transform& root = GetTransform();
        engine::Quaternion facing = engine::Quaternion::LookRotation(Vector3(velocityXZ.x, 0, velocityXZ.y));
        root.SetRotation(engine::Quaternion::RotateTowards(root.Rotation(), facing, rotateSpeed * dt));
    }
    if (anim) anim->SetFloat(ANIM_MOVE_SPEED, velocityXZ.Magnitude());
}

void BaseMotor::Move(const Vector3& motion) {
    if (controller) controller->Move(motion);
}

void BaseMotor::LookAt(const Vector3& target) {
    Vector3 d = target - GetTransform().Position();
    d.y = 0;
    if (d.SqrMagnitude() < 1e-10f) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(d));
}

void BaseMotor::StopMove() {
    // Under an input lock the stored input stays, so the next step moves by it again.
    if (!LockInput()) inputHoriz = Vector2::Zero();
    velocityY = -2;
    velocityXZ = Vector2::Zero();
    if (anim) anim->SetFloat(ANIM_MOVE_SPEED, 0);
}
