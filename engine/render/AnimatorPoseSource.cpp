/*
 * Packs layer 0 of an animator, looked up afresh on each call, into the name, time and speed of a
 * character state, falling back to "Idle" without one.
 */
#include "engine/render/AnimatorPoseSource.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

Animator* AnimatorPoseSource::FindAnimator() const {
    return GetComponentInParent<Animator>();
}

CharacterAnimState AnimatorPoseSource::GetCharacterAnimState() const {
    CharacterAnimState state;
    Animator* animator = FindAnimator();
    if (!animator) {
        state.stateName = "Idle";
        return state;
    }
    state.stateName = animator->CurrentStateName(0);
    state.normalizedTime = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // An empty parameter name leaves the state's default speed.
    if (!speedParameter.empty()) state.speed = animator->GetFloat(speedParameter);
    return state;
}

}  // namespace engine
