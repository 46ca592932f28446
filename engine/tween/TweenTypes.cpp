/*
 * Makes the tween enums and two components known to the content registry. The macros describe each
 * type by name, and the module at the end gathers them under RegisterTweenTypes, the one function
 * start-up code calls.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace engine {

// The names are listed by hand, so an enumerator added to Ease has to be added here as well to be
// registered.
REGISTER_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
              InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
              InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic,
              InOutElastic, InBounce, OutBounce, InOutBounce);
REGISTER_ENUM(LoopType, Restart, Yoyo, Incremental);
REGISTER_ENUM(RotateMode, Fast, FastBeyond360);
REGISTER_ENUM(TweenAnimationType, Move, LocalMove, Rotate, LocalRotate, Scale, Fade, Color);

// Each quoted name is separate from its member pointer, so a member can be renamed in code while
// content keeps using the registered name.
REGISTER_COMPONENT(TweenAnimation, field("animationType", &TweenAnimation::animationType),
                   field("endValue", &TweenAnimation::endValue), field("endAlpha", &TweenAnimation::endAlpha),
                   field("endColor", &TweenAnimation::endColor), field("duration", &TweenAnimation::duration),
                   field("delay", &TweenAnimation::delay), field("ease", &TweenAnimation::ease),
                   field("loops", &TweenAnimation::loops), field("loopType", &TweenAnimation::loopType),
                   field("isRelative", &TweenAnimation::isRelative),
                   field("autoPlay", &TweenAnimation::autoPlay), field("autoKill", &TweenAnimation::autoKill),
                   field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale),
                   field("fixedStep", &TweenAnimation::fixedStep),
                   field("rotateMode", &TweenAnimation::rotateMode));

// Registered here, beside the tweens that step with physics and add it: an object copied while
// it carries one (a zipline's handle) keeps being drawn between steps.
REGISTER_COMPONENT(InterpolatedTransform);

// Names the types registered above once more; a new registration in this file belongs in this list
// too.
REGISTRATION_MODULE(RegisterTweenTypes, Ease, LoopType, RotateMode, TweenAnimationType, TweenAnimation,
                    InterpolatedTransform);

}  // namespace engine
