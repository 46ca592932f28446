// The controllers' settings, as scene and template files set them.
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Joystick.h"
#include "game/parkour/control/JumpButton.h"
#include "game/parkour/control/PlayerController.h"

REGISTER_COMPONENT(PlayerController, field("changeSkinFxTemplate", &PlayerController::changeSkinFxTemplate),
                   field("joystick", &PlayerController::joystick));

REGISTER_COMPONENT(JumpButton, inherits<engine::Button>());

REGISTRATION_MODULE(RegisterControlTypes, PlayerController, JumpButton);
