#pragma once
// The motor of every steal-mode character: grounding, walking, falling and jumping on the
// root's CharacterController (the parkour motor's core movement and tuning, without its zones
// and moves), plus carrying at half speed, the weapon swing and the knock-down.
#include <string>
#include <vector>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

class SmCharacterMotor : public engine::Component {
public:
    static constexpr float DIE_ANIM_TIME = 0.767f;      // s
    static constexpr float RECOVER_ANIM_TIME = 0.867f;  // s
    static constexpr float ATTACK_ANIM_TIME = 1.133f;   // s
    static constexpr const char* DIE_AND_RECOVER = "DieAndRecover";

    static constexpr int ANIM_MOVE_SPEED = engine::AnimatorStringToHash("MoveSpeed");
    static constexpr int ANIM_GROUNDED = engine::AnimatorStringToHash("Grounded");
    static constexpr int ANIM_DO_JUMP = engine::AnimatorStringToHash("DoJump");
    static constexpr int ANIM_DO_FALL = engine::AnimatorStringToHash("DoFall");
    static constexpr int ANIM_DO_ATTACK = engine::AnimatorStringToHash("DoAttack");
    static constexpr int ANIM_HOLD = engine::AnimatorStringToHash("Hold");
    static constexpr int ANIM_DO_DEAD = engine::AnimatorStringToHash("DoDead");
    static constexpr int ANIM_DO_RECOVER = engine::AnimatorStringToHash("DoRecover");

    // --- tuning (set on the template) ---
    float moveSpeed = 7;       // m/s
    float acceleration = 28;   // m/s² of braking without input
    float rotateSpeed = 720;   // degrees/s
    float jumpHeight = 1.6f;   // m
    float gravity = -30;       // m/s²
    float fallTimeout = 0.2f;  // s
    int groundLayers = 1;      // layer mask
    float delayRecover = 1;    // s lying down after a knock-down, beyond the animation
    std::string stealCharacterAC = "animators/SmCharacter.json";

    std::vector<std::string> lockInput;
    std::vector<std::string> lockUpdate;

    float MoveSpeed() const { return holding ? moveSpeed * 0.5f : moveSpeed; }
    // Binds the model's animator (switched to the mode's controller) and the CharacterController.
    void Init(engine::GameObject* model);
    void SetMovement(engine::Vector2 moveHoriz);
    bool HasMoveInput() const { return inputHoriz.SqrMagnitude() > 0.001f; }
    void DoJump();
    void StopMove();
    void LookAt(const engine::Vector3& target);
    void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation);

    void SetHolding(bool active);
    void Die();
    // The swing; ends when the swing animation has.
    engine::Sequence DoAttack();

    bool IsDead() const { return isDead; }
    bool Holding() const { return holding; }
    bool Attacking() const { return attacking; }
    bool IsGrounded() const { return isGrounded; }
    bool LockUpdate() const { return !lockUpdate.empty(); }
    bool LockInput() const { return !lockInput.empty(); }
    engine::CharacterController* Controller() const { return controller; }

    void Update() override;

private:
    engine::Vector2 inputHoriz, velocityXZ;
    float velocityY = -2;
    float fallTimeoutDelta = 0;
    engine::Animator* anim = nullptr;
    engine::CharacterController* controller = nullptr;
    bool isGrounded = false, isDead = false, holding = false, attacking = false;

    engine::Sequence DieSequence();
    void GroundedCheck();
    void Move();
};
