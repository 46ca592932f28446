// The profile and settings popups' content-facing fields.
#include "game/ui/profile/ProfileTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/popups/ScalePopup.h"
#include "game/ui/profile/AvatarUI.h"
#include "game/ui/profile/ForceUpdatePopup.h"
#include "game/ui/profile/NoInternetPopup.h"
#include "game/ui/profile/PlayerNameText.h"
#include "game/ui/profile/ProfilePopup.h"
#include "game/ui/profile/SettingPopup.h"
#include "game/ui/profile/VersionText.h"

// Each field pairs a name with the member it stands for. Scene and template files go by the name,
// so changing a string here means changing the files that use it.
REGISTER_COMPONENT(AvatarUI, field("avatar", &AvatarUI::avatar), field("shadow", &AvatarUI::shadow));
// There are no fields to set: the component looks for a Text on its own object, and shows nothing
// if there is none.
REGISTER_COMPONENT(PlayerNameText);

// avatarId and moveAvatarSelecter are left out because SetAvatarId sets them at run time. The
// order of the buttons in avatars matters, since Awake uses each position as the avatar id.
REGISTER_COMPONENT(ProfilePopup, inherits<ScalePopup>(), field("avatarUI", &ProfilePopup::avatarUI),
                   field("nameInput", &ProfilePopup::nameInput), field("avatars", &ProfilePopup::avatars),
                   field("avatarSelecter", &ProfilePopup::avatarSelecter),
                   field("saveButton", &ProfilePopup::saveButton),
                   field("closeButton", &ProfilePopup::closeButton));
// clickCount and lastClickTime are run-time state of the tap counter and stay unlisted. The popup
// tests its toggles, value texts and password input for null before using them, so a layout may
// leave these out.
REGISTER_COMPONENT(
    SettingPopup, inherits<ScalePopup>(), field("vibrationToggle", &SettingPopup::vibrationToggle),
    field("soundToggle", &SettingPopup::soundToggle), field("musicToggle", &SettingPopup::musicToggle),
    field("cheatPasswordInput", &SettingPopup::cheatPasswordInput),
    field("homeButton", &SettingPopup::homeButton), field("closeButton", &SettingPopup::closeButton),
    field("cheatLabel", &SettingPopup::cheatLabel), field("ghostToggle", &SettingPopup::ghostToggle),
    field("replayToggle", &SettingPopup::replayToggle),
    field("leftHandedToggle", &SettingPopup::leftHandedToggle),
    field("floatingToggle", &SettingPopup::floatingToggle),
    field("reducedMotionToggle", &SettingPopup::reducedMotionToggle),
    field("largeTextToggle", &SettingPopup::largeTextToggle),
    field("controlSizeLess", &SettingPopup::controlSizeLess),
    field("controlSizeMore", &SettingPopup::controlSizeMore),
    field("controlSizeText", &SettingPopup::controlSizeText),
    field("controlOpacityLess", &SettingPopup::controlOpacityLess),
    field("controlOpacityMore", &SettingPopup::controlOpacityMore),
    field("controlOpacityText", &SettingPopup::controlOpacityText));
REGISTER_COMPONENT(NoInternetPopup, inherits<ScalePopup>(),
                   field("retryButton", &NoInternetPopup::retryButton));
REGISTER_COMPONENT(ForceUpdatePopup, inherits<ScalePopup>(),
                   field("updateButton", &ForceUpdatePopup::updateButton));
REGISTER_COMPONENT(VersionText);

// The first name is the function declared in ProfileTypes.h, and the rest are the component types
// registered above. A component added to this file needs both its own REGISTER_COMPONENT and an
// entry in this list.
REGISTRATION_MODULE(RegisterProfileTypes, AvatarUI, PlayerNameText, ProfilePopup, SettingPopup,
                    NoInternetPopup, ForceUpdatePopup, VersionText);
