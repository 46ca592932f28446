#pragma once
// The smaller motor of the steal mode's characters: the same tuning and core movement as the
// parkour motor (grounding, walking, falling, jumping) without zones, scaling, springs, ladders
// or death. The steal-mode motor derives from it and overrides MoveSpeed and Init.
#include <string>
#include <vector>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

class BaseMotor : public engine::Component {
public:
    static constexpr float DIE_ANIM_TIME = 0.767f;      // s, length of the death animation
    static constexpr float RECOVER_ANIM_TIME = 0.867f;  // s, length of the recovery animation
    static constexpr float ATTACK_ANIM_TIME = 1.133f;   // s, length of the attack animation

    static constexpr int ANIM_MOVE_SPEED = engine::AnimatorStringToHash("MoveSpeed");
    static constexpr int ANIM_GROUNDED = engine::AnimatorStringToHash("Grounded");
    static constexpr int ANIM_DO_JUMP = engine::AnimatorStringToHash("DoJump");
    static constexpr int ANIM_DO_FALL = engine::AnimatorStringToHash("DoFall");

    // --- tuning (set on the template) ---
    bool isPlayer = false;     // plays the jump and landing clips
    float moveSpeed = 7;       // m/s
    float acceleration = 28;   // ground deceleration without input, m/s²
    float rotateSpeed = 360;   // degrees/s
    float jumpHeight = 2;      // m
    float gravity = -30;       // m/s²
    float fallTimeout = 0.2f;  // s in the air before the fall animation
    int groundLayers = 0;      // layer mask of what counts as ground

    // Lock keys: a lock is on while its list is not empty.
    std::vector<std::string> lockInput;
    std::vector<std::string> lockUpdate;

    // In slot order: the tuning as the movement reads it, binding, jump, frame, movement step.
    virtual float MoveSpeed() const { return moveSpeed; }
    virtual float JumpHeight() const { return jumpHeight; }
    virtual float Gravity() const { return gravity; }
    virtual float GroundedRadius() const { return groundedRadius; }
    // Binds the model's Animator and the root's CharacterController; a null model is a mistake.
    virtual void Init(engine::GameObject* model);
    virtual void DoJump();
    // Once a simulation step, like the parkour motor: ground test and movement unless locked.
    void FixedUpdate() override;
    virtual void Move();

    void SetMovement(engine::Vector2 moveHoriz);  // ignored while LockInput
    void Move(const engine::Vector3& motion);     // at once, with collision
    void LookAt(const engine::Vector3& target);   // turns to face it horizontally
    void StopMove();
    void GroundedCheck();

    engine::CharacterController* Controller() const { return controller; }
    bool IsGrounded() const { return isGrounded; }
    bool LockInput() const { return !lockInput.empty(); }
    bool LockUpdate() const { return !lockUpdate.empty(); }

protected:
    engine::Vector2 inputHoriz;
    engine::Vector2 velocityXZ;
    float velocityY = -2;
    engine::Animator* anim = nullptr;
    float groundedRadius = 0;
    float fallTimeoutDelta = 0;

private:
    engine::CharacterController* controller = nullptr;
    bool isGrounded = false;
};
