// The obstacles' fields, as scene and template files set them. Event listeners (onComplete,
// onAction, offAction) are wired in code, not in files.
#include "game/parkour/obstacles/ObstacleTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/obstacles/Obj_AirForce.h"
#include "game/parkour/obstacles/Obj_Breakable.h"
#include "game/parkour/obstacles/Obj_DoColor.h"
#include "game/parkour/obstacles/Obj_DoFade.h"
#include "game/parkour/obstacles/Obj_Fadeable.h"
#include "game/parkour/obstacles/Obj_FallingRock.h"
#include "game/parkour/obstacles/Obj_Floating.h"
#include "game/parkour/obstacles/Obj_FollowTarget.h"
#include "game/parkour/obstacles/Obj_Seesaw.h"
#include "game/parkour/obstacles/Obj_SpringPad.h"
#include "game/parkour/obstacles/Obj_Switch.h"
#include "game/parkour/obstacles/Obj_Teleporter.h"
#include "game/parkour/obstacles/Obj_Tweener.h"
#include "game/parkour/obstacles/Obj_Zipline.h"
#include "game/services/InstanceColor.h"

// The strings are the names that files use, so changing one breaks the files that set it, while
// renaming a member only needs its pointer updated here.
REGISTER_COMPONENT(InstanceColor, field("instanceColor", &InstanceColor::instanceColor),
                   field("fade", &InstanceColor::fade), field("ScaleTile", &InstanceColor::ScaleTile),
                   field("Emissive", &InstanceColor::Emissive));

// This type is abstract and cannot be placed itself; it is registered so the tweened obstacles
// below can take autoPlay from it through inherits.
REGISTER_COMPONENT(Obj_Tweener, field("autoPlay", &Obj_Tweener::autoPlay));

REGISTER_COMPONENT(Obj_AirForce, field("force", &Obj_AirForce::force));

REGISTER_COMPONENT(Obj_Breakable, field("breakPiece", &Obj_Breakable::breakPiece),
                   field("recoveryTime", &Obj_Breakable::recoveryTime));

REGISTER_COMPONENT(Obj_DoColor, inherits<Obj_Tweener>(), field("to", &Obj_DoColor::to),
                   field("duration", &Obj_DoColor::duration), field("delay", &Obj_DoColor::delay),
                   field("loop", &Obj_DoColor::loop), field("loopType", &Obj_DoColor::loopType),
                   field("ease", &Obj_DoColor::ease));

// Left unset, the four times are 1 s each, which makes one full loop 4 s.
REGISTER_COMPONENT(Obj_DoFade, inherits<Obj_Tweener>(), field("fadeOutTime", &Obj_DoFade::fadeOutTime),
                   field("fadeOutDelay", &Obj_DoFade::fadeOutDelay),
                   field("fadeInTime", &Obj_DoFade::fadeInTime),
                   field("fadeInDelay", &Obj_DoFade::fadeInDelay),
                   field("disableOnFade", &Obj_DoFade::disableOnFade), field("ease", &Obj_DoFade::ease));

// fadeTime defaults to 0, so a file that leaves it out gets fades of zero length around the 2 s
// default recoveryTime.
REGISTER_COMPONENT(Obj_Fadeable, field("fadeTime", &Obj_Fadeable::fadeTime),
                   field("recoveryTime", &Obj_Fadeable::recoveryTime),
                   field("disableOnFade", &Obj_Fadeable::disableOnFade));

// The starting pose is not a field: Awake takes it from where the rock was placed.
REGISTER_COMPONENT(Obj_FallingRock, inherits<Obj_Tweener>(), field("resetTime", &Obj_FallingRock::resetTime));

// distance and speed both default to 0, and with either at 0 the platform does not sink, so a file
// has to set both.
REGISTER_COMPONENT(Obj_Floating, field("distance", &Obj_Floating::distance),
                   field("speed", &Obj_Floating::speed), field("angleLimit", &Obj_Floating::angleLimit));

REGISTER_COMPONENT(Obj_FollowTarget, field("target", &Obj_FollowTarget::target));

// No fields to set: the push strength is a constant in the class.
REGISTER_COMPONENT(Obj_Seesaw);

// The default force of 10 gives an impulse of 10 × 10 = 100 m/s.
REGISTER_COMPONENT(Obj_SpringPad, field("force", &Obj_SpringPad::force));

// isOn is the state the first touch flips from, so a switch loaded with true goes off on that
// touch. Stages and animations are not updated until SetState runs, so the file should place them
// to match isOn.
REGISTER_COMPONENT(Obj_Switch, field("isOn", &Obj_Switch::isOn), field("oneTime", &Obj_Switch::oneTime),
                   field("anims", &Obj_Switch::anims), field("customVisual", &Obj_Switch::customVisual),
                   field("onStage", &Obj_Switch::onStage), field("offStage", &Obj_Switch::offStage),
                   field("customAction", &Obj_Switch::customAction));

REGISTER_COMPONENT(Obj_Teleporter, field("destination", &Obj_Teleporter::destination));

// From local z 0, a line with a y scale of 30 at the default speed of 10 gives a 3 s ride. The
// handle must be a direct child of the zipline, or ReleaseHandle will not keep it as a spare.
REGISTER_COMPONENT(Obj_Zipline, field("line", &Obj_Zipline::line), field("handle", &Obj_Zipline::handle),
                   field("speed", &Obj_Zipline::speed));

// Names each type registered above; a new obstacle type needs an entry in both places.
REGISTRATION_MODULE(RegisterObstacleTypes, InstanceColor, Obj_Tweener, Obj_AirForce, Obj_Breakable,
                    Obj_DoColor, Obj_DoFade, Obj_Fadeable, Obj_FallingRock, Obj_Floating, Obj_FollowTarget,
                    Obj_Seesaw, Obj_SpringPad, Obj_Switch, Obj_Teleporter, Obj_Zipline);
