// The popup framework's content-facing types. Runtime state (open flags, running tweens, the
// list of open popups, callbacks) is not written in files and stays unregistered.
#include "game/ui/popups/PopupTypes.h"

#include "game/ui/popups/ButtonWithSound.h"
#include "game/ui/popups/ConfirmPopup.h"
#include "game/ui/popups/GridArrange.h"
#include "game/ui/popups/HomePopup.h"
#include "game/ui/popups/OrientationLayout.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/PunchScaleLoop.h"
#include "game/ui/popups/SafeAreaAndAspectScaler.h"
#include "game/ui/popups/ScaleFromButtonPopup.h"
#include "game/ui/popups/ScalePopup.h"
#include "game/ui/popups/ShowPopupButton.h"
#include "game/ui/popups/SwitchToggle.h"
#include "game/ui/popups/UIManager.h"

// Every popup type below takes these fields in through inherits, directly or by way of ScalePopup.
// For a popup placed in the scene, PopupManager::Show calls SetReuse(true) before showing it,
// whatever the scene file says about reuse.
REGISTER_COMPONENT(Popup, field("needInSafeZone", &Popup::needInSafeZone), field("root", &Popup::root),
                   field("background", &Popup::background), field("reuse", &Popup::reuse));
REGISTER_COMPONENT(ScalePopup, inherits<Popup>());
// ShowBP overwrites startButton with the button of its list entry after making the copy, so a
// value written in the template counts only when the popup is opened another way. With no button,
// the closing move and the shake are skipped.
REGISTER_COMPONENT(ScaleFromButtonPopup, inherits<ScalePopup>(),
                   field("startButton", &ScaleFromButtonPopup::startButton));
REGISTER_COMPONENT(HomePopup, inherits<Popup>());
REGISTER_COMPONENT(ConfirmPopup, inherits<ScalePopup>(), field("customText", &ConfirmPopup::customText),
                   field("yesButton", &ConfirmPopup::yesButton), field("noButton", &ConfirmPopup::noButton));
// The template is looked at only when popup is empty or gone; an entry whose live popup is of
// another type is passed over, template and all.
REGISTER_STRUCT(PopupEntry, field("popup", &PopupEntry::popup),
                field("popupTemplate", &PopupEntry::popupTemplate));
REGISTER_STRUCT(ScaleFromButtonPopupSetting, field("popup", &ScaleFromButtonPopupSetting::popup),
                field("button", &ScaleFromButtonPopupSetting::button));
// The order of popups matters: Show and Keep stop at the first match, and a derived type matches
// its base. Asking for ScalePopup while a ConfirmPopup is listed first gives the ConfirmPopup.
REGISTER_COMPONENT(PopupManager, field("popups", &PopupManager::popups),
                   field("buttonPopups", &PopupManager::buttonPopups),
                   field("moveToSafeArea", &PopupManager::moveToSafeArea));
// The toast's resting height is left out because Awake measures it from the scene. ToggleUI goes
// by isUIEnabled and not by the groups' alpha, so a scene saved with false but visible groups
// needs two calls to hide them.
REGISTER_COMPONENT(UIManager, field("refData", &UIManager::refData),
                   field("toastText", &UIManager::toastText), field("toastPanel", &UIManager::toastPanel),
                   field("allCanvasGroupForTest", &UIManager::allCanvasGroupForTest),
                   field("isUIEnabled", &UIManager::isUIEnabled));
REGISTER_COMPONENT(ButtonWithSound, inherits<engine::Button>());
REGISTER_COMPONENT(PunchScaleLoop);
REGISTER_COMPONENT(SafeAreaAndAspectScaler,
                   field("needInSafeZone", &SafeAreaAndAspectScaler::needInSafeZone));
REGISTER_COMPONENT(ShowPopupButton, field("popup", &ShowPopupButton::popup));
// The toggle is fetched from the same object on waking, and the two end places are read from where
// the images stand in the scene, so moving an image there changes the travel.
REGISTER_COMPONENT(SwitchToggle, field("activeImage", &SwitchToggle::activeImage),
                   field("inActiveImage", &SwitchToggle::inActiveImage));

REGISTER_STRUCT(RectPlacement, field("anchorMin", &RectPlacement::anchorMin),
                field("anchorMax", &RectPlacement::anchorMax), field("pivot", &RectPlacement::pivot),
                field("anchoredPosition", &RectPlacement::anchoredPosition),
                field("sizeDelta", &RectPlacement::sizeDelta), field("scale", &RectPlacement::scale));
REGISTER_COMPONENT(OrientationLayout, field("portrait", &OrientationLayout::portrait));
REGISTER_COMPONENT(GridArrange, field("cellSize", &GridArrange::cellSize),
                   field("spacing", &GridArrange::spacing), field("padding", &GridArrange::padding));

// Names each type registered above; a type added there belongs in this list too.
REGISTRATION_MODULE(RegisterPopupTypes, Popup, ScalePopup, ScaleFromButtonPopup, HomePopup, ConfirmPopup,
                    PopupEntry, ScaleFromButtonPopupSetting, PopupManager, UIManager, ButtonWithSound,
                    PunchScaleLoop, SafeAreaAndAspectScaler, ShowPopupButton, SwitchToggle, RectPlacement,
                    OrientationLayout, GridArrange);
