/*
 * Each frame Update probes the ground, turns stored input and vertical speed into one displacement
 * for the CharacterController, then turns the body toward its motion. SetMovement and DoJump only
 * leave input or speed behind for that step. Init must run first, since without a controller
 * Update and DoJump do nothing. Entries in lockInput refuse new input; entries in lockUpdate
 * freeze the whole step, gravity included.
 */
#include "game/steal/SmCharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

using engine::Vector2;
using engine::Vector3;

void SmCharacterMotor::Init(engine::GameObject* model) {
    if (!model) throw engine::ArgumentNullException("model");
    controller = GetComponent<engine::CharacterController>();
    anim = model->GetComponentInChildren<engine::Animator>(true);
    if (anim && !stealCharacterAC.empty()) {
        if (auto ac = engine::AnimatorController::LoadContent(stealCharacterAC, nullptr))
            anim->SetController(ac);
    }
    // SetHolding skips a missing animator, so a hold set before Init is passed on here.
    if (anim) anim->SetBool(ANIM_HOLD, holding);
}

void SmCharacterMotor::SetMovement(Vector2 moveHoriz) {
    // Under a lock the last input stays stored and keeps driving Move; StopMove is what clears it.
    if (!LockInput()) inputHoriz = moveHoriz;
}

void SmCharacterMotor::DoJump() {
    if (!controller || LockInput() || LockUpdate() || !isGrounded) return;
    // Launch speed that peaks at jumpHeight, from v² = 2gh: 1.6 m with gravity -30 gives √96,
    // about 9.8 m/s. Gravity must be negative, or the root has no real value.
    velocityY = std::sqrt(-2 * jumpHeight * gravity);
    if (anim) anim->SetTrigger(ANIM_DO_JUMP);
}

void SmCharacterMotor::StopMove() {
    inputHoriz = Vector2::Zero();
    velocityY = -2;
    velocityXZ = Vector2::Zero();
    if (anim) anim->SetFloat(ANIM_MOVE_SPEED, 0);
}

void SmCharacterMotor::LookAt(const Vector3& target) {
    Vector3 d = target - GetTransform().Position();
    d.y = 0;
    if (d.SqrMagnitude() < 1e-10f) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(d));
}

void SmCharacterMotor::Teleport(const Vector3& position, const engine::Quaternion& rotation) {
    StopMove();
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
    engine::Physics::SyncTransforms();
}

void SmCharacterMotor::SetHolding(bool active) {
    holding = active;
    if (anim) anim->SetBool(ANIM_HOLD, active);
}

void SmCharacterMotor::Die() {
    if (isDead) return;
    StartSequence(DieSequence());
}

engine::Sequence SmCharacterMotor::DieSequence() {
    // Set before the first wait, so a second Die during the sequence is ignored. With the default
    // tuning it lasts 1.767 s down plus 0.867 s recovering.
    isDead = true;
    lockUpdate.push_back(DIE_AND_RECOVER);
    if (anim) {
        anim->SetTrigger(ANIM_DO_DEAD);
        anim->ResetTrigger(ANIM_DO_JUMP);
        anim->ResetTrigger(ANIM_DO_FALL);
    }
    co_await engine::WaitSeconds(delayRecover + DIE_ANIM_TIME);
    if (anim) anim->SetTrigger(ANIM_DO_RECOVER);
    co_await engine::WaitSeconds(RECOVER_ANIM_TIME);
    // Removes a single entry with this tag, so locks held for other reasons stay in force.
    auto it = std::find(lockUpdate.begin(), lockUpdate.end(), DIE_AND_RECOVER);
    if (it != lockUpdate.end()) lockUpdate.erase(it);
    isDead = false;
}

engine::Sequence SmCharacterMotor::DoAttack() {
    if (attacking) co_return;
    attacking = true;
    if (anim) anim->SetTrigger(ANIM_DO_ATTACK);
    co_await engine::WaitSeconds(ATTACK_ANIM_TIME);
    attacking = false;
}

void SmCharacterMotor::Update() {
    if (!controller || LockUpdate()) return;
    GroundedCheck();
    Move();
}

void SmCharacterMotor::GroundedCheck() {
    const float radius = controller->radius * 0.75f;
    const bool grounded = engine::Physics::CheckSphere(GetTransform().Position(), radius, groundLayers,
                                                       engine::QueryTriggerInteraction::Ignore);
    if (grounded != isGrounded) {
        isGrounded = grounded;
        if (grounded) {
            if (anim) anim->ResetTrigger(ANIM_DO_FALL);
        } else {
            fallTimeoutDelta = fallTimeout;
        }
        if (anim) anim->SetBool(ANIM_GROUNDED, grounded);
    }
    // The timer is armed on leaving the ground and crosses zero once, so a drop shorter than
    // fallTimeout sets no fall trigger.
    if (!isGrounded && fallTimeoutDelta > 0) {
        fallTimeoutDelta -= engine::Time::DeltaTime();
        if (fallTimeoutDelta <= 0 && anim) anim->SetTrigger(ANIM_DO_FALL);
    }
}

void SmCharacterMotor::Move() {
    const float dt = engine::Time::DeltaTime();
    if (isGrounded) {
        // Only a downward speed is replaced, so a fresh jump survives frames where the probe still
        // touches the ground.
        if (velocityY < 0) velocityY = -0.5f * MoveSpeed();
    } else {
        // Caps the fall at half of gravity's number: -15 m/s for -30.
        velocityY = std::max(0.5f * gravity, velocityY + gravity * dt);
    }
    if (HasMoveInput()) {
        velocityXZ = inputHoriz * MoveSpeed();
    } else if (isGrounded) {
        // On the ground 7 m/s brakes at 28 m/s² to rest in 0.25 s; in the air the speed is kept.
        // The length test below also avoids dividing by zero.
        const float length = velocityXZ.Magnitude();
        const float brake = acceleration * dt;
        velocityXZ = length <= brake ? Vector2::Zero() : velocityXZ * ((length - brake) / length);
    }
    controller->Move(Vector3(velocityXZ.x, velocityY, velocityXZ.y) * dt);
    if (velocityXZ.SqrMagnitude() >= 1e-10f) {
        engine::Transform& root = GetTransform();
        const auto facing = engine::Quaternion::LookRotation(Vector3(velocityXZ.x, 0, velocityXZ.y));
        root.SetRotation(engine::Quaternion::RotateTowards(root.Rotation(), facing, rotateSpeed * dt));
    }
    if (anim) anim->SetFloat(ANIM_MOVE_SPEED, velocityXZ.Magnitude());
}
