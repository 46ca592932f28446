// The in-game HUD's content-facing fields. The scale range, the warning colour and the live
// hints are set while the level runs and stay unregistered.
#include "game/ui/hud/HudTypes.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/parkour/control/JumpButton.h"
#include "game/ui/hud/InGameUI.h"
#include "game/ui/hud/TutorialHintMotion.h"

// Each entry pairs a quoted field name with the member that holds it. The quoted name is the
// content-facing side, so renaming a C++ member needs only its pointer changed here, while
// changing the string also affects content that uses it. A new member stays out of reach of
// content until it gets an entry in this list.
REGISTER_COMPONENT(InGameUI, field("rootCanvas", &InGameUI::rootCanvas),
                   field("controlUI", &InGameUI::controlUI), field("mainUIs", &InGameUI::mainUIs),
                   field("joystick", &InGameUI::joystick), field("jumpButton", &InGameUI::jumpButton),
                   field("resetCamButton", &InGameUI::resetCamButton),
                   field("resetCamTutTemplate", &InGameUI::resetCamTutTemplate),
                   field("skipButton", &InGameUI::skipButton), field("scaleUI", &InGameUI::scaleUI),
                   field("progressBar", &InGameUI::progressBar),
                   field("progressBarSlider", &InGameUI::progressBarSlider),
                   field("progressText", &InGameUI::progressText), field("lavaText", &InGameUI::lavaText),
                   field("countdownLavaText", &InGameUI::countdownLavaText),
                   field("correctColorBlockImage", &InGameUI::correctColorBlockImage),
                   field("countdownColorBlockText", &InGameUI::countdownColorBlockText),
                   field("correctColorSymbolImage", &InGameUI::correctColorSymbolImage),
                   field("tutorialTemplate", &InGameUI::tutorialTemplate));
// A gesture is registered as a plain struct, not as a component, because it is a value held inside
// other data and does not sit on an object by itself. Its names follow the same pairing as above.
REGISTER_STRUCT(HintGesture, field("state", &HintGesture::state), field("caption", &HintGesture::caption),
                field("anchor", &HintGesture::anchor), field("from", &HintGesture::from),
                field("to", &HintGesture::to), field("tap", &HintGesture::tap),
                field("tilt", &HintGesture::tilt));
REGISTER_COMPONENT(TutorialHintMotion, field("anim", &TutorialHintMotion::anim),
                   field("finger", &TutorialHintMotion::finger),
                   field("caption", &TutorialHintMotion::caption),
                   field("gestures", &TutorialHintMotion::gestures));

// Groups the registrations under the single name RegisterHudTypes. The list holds exactly the two
// components and the one struct registered above, so a type added to or removed from this file has
// to be changed here as well.
REGISTRATION_MODULE(RegisterHudTypes, InGameUI, HintGesture, TutorialHintMotion);
