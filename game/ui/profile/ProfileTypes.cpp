// The profile and settings popups' content-facing fields.
#include "game/ui/profile/ProfileTypes.h"

#include "engine/ui/Image.h"
#include "game/ui/profile/AvatarUI.h"
#include "game/ui/profile/PlayerNameText.h"

REGISTER_COMPONENT(AvatarUI, field("avatar", &AvatarUI::avatar), field("shadow", &AvatarUI::shadow));
REGISTER_COMPONENT(PlayerNameText);

REGISTRATION_MODULE(RegisterProfileTypes, AvatarUI, PlayerNameText);
