/*
 * Makes the Animator component and its update-mode enum known to the content registry, tying field
 * names to members inside one registration function run at start-up.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

REGISTER_ENUM(AnimatorUpdateMode, Normal, UnscaledTime);
REGISTER_COMPONENT(Animator, field("controllerPath", &Animator::controllerPath),
                   field("speed", &Animator::speed), field("applyRootMotion", &Animator::applyRootMotion),
                   field("updateMode", &Animator::updateMode));

REGISTRATION_MODULE(RegisterAnimTypes, AnimatorUpdateMode, Animator);

}  // namespace engine
