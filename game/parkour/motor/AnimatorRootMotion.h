#pragma once
// Lets the model's animations move the character: while on, each animation step's travel moves
// the root's CharacterController (with collision) and its turn rotates the model locally.
// CharacterMotor::Init attaches it to the model beside the Animator and switches it off; the
// ladder, ladder-exit and zipline moves switch it on while their clips carry the character.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RootMotion.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

class AnimatorRootMotion : public engine::Component, public engine::IRootMotionTarget {
public:
    // Binds the model's Animator (on this object) and the character's capsule.
    void Init(engine::CharacterController* controller);
    // Switches animation-driven motion on or off; either way the model faces the root again.
    void SetApplyRootMotion(bool active);
    bool IsApplying() const;

    void ApplyRootMotion(const engine::Vector3& deltaPosition,
                         const engine::Quaternion& deltaRotation) override;

private:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::CharacterController> controller;
};
