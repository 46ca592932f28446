#pragma once
// Carries the character along with a moving, turning or scaling platform it stands on. It sits
// on the character's root beside the CharacterMotor: a platform is caught when the character,
// grounded, touches from above a collider on one of `platformMask`'s layers; the motor calls
// DoUpdate first thing each step to follow the platform's motion since the last step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class CharacterMotor;

class MovingPlatformSupport : public engine::Component {
public:
    int platformMask = 0;  // layer mask of the colliders that carry characters

    void SetMotor(CharacterMotor* motor);
    // Moves the character by the platform's travel, turn and stretch since the last carry.
    void DoUpdate();
    // Forgets the platform (checkpoints, resets, teleports).
    void Clear();
    engine::Transform* CurrentPlatform() const;

    void OnControllerColliderHit(const engine::ControllerHit& hit) override;
    // Called by the motor at the end of each of its steps: a character in the air or dead is
    // carried by nothing.
    void AfterStep();

private:
    void Record();

    engine::Ref<CharacterMotor> motor;
    engine::Ref<engine::GameObject> currentPlatform;  // the platform's object; its transform is carried
    engine::Vector3 lastPlatformPos;
    engine::Quaternion lastPlatformRot;
    engine::Vector3 lastPlatformScale;
};
