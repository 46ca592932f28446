/*
 * Splits an animation step in two: the travel goes to the character's capsule, the turn to the
 * model's own rotation. Init has to bind both before motion can be switched on or carried over.
 */
#include "game/parkour/motor/AnimatorRootMotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

void AnimatorRootMotion::Init(engine::CharacterController* capsule) {
    anim = GetComponent<engine::Animator>();
    controller = capsule;
}

void AnimatorRootMotion::SetApplyRootMotion(bool active) {
    if (anim) anim->applyRootMotion = active;
    // Clears the turns that ApplyRootMotion has multiplied onto the model.
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}

bool AnimatorRootMotion::IsApplying() const {
    return anim && anim->applyRootMotion;
}

void AnimatorRootMotion::ApplyRootMotion(const engine::Vector3& deltaPosition,
                                         const engine::Quaternion& deltaRotation) {
    if (controller && deltaPosition != engine::Vector3::Zero()) controller->Move(deltaPosition);
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() * deltaRotation);
}
