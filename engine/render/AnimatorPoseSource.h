#pragma once
// Lets an Animator pose a PrimitiveCharacter: the animator's current state on the first layer,
// its normalised time, and the "MoveSpeed" parameter. Put it on the animated object (or a
// parent of the character's model).
#include "engine/core/Component.h"
#include "engine/render/ICharacterPoseSource.h"

namespace engine {

class Animator;

class AnimatorPoseSource : public Component, public ICharacterPoseSource {
public:
    std::string speedParameter = "MoveSpeed";

    CharacterAnimState GetCharacterAnimState() const override;

private:
    Animator* FindAnimator() const;
};

}  // namespace engine
