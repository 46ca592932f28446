// The motors' tuning, as scene and template files set it.
#include "engine/assets/ComponentRegistry.h"
#include "game/parkour/motor/BaseMotor.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/MovingPlatformSupport.h"

// Each string is the key that scene and template files use for the member, so changing a string
// stops existing files from matching it, while a member can be renamed freely behind its key.
REGISTER_COMPONENT(CharacterMotor, field("moveSpeed", &CharacterMotor::moveSpeed),
                   field("acceleration", &CharacterMotor::acceleration),
                   field("rotateSpeed", &CharacterMotor::rotateSpeed),
                   field("jumpHeight", &CharacterMotor::jumpHeight),
                   field("gravity", &CharacterMotor::gravity),
                   field("fallTimeout", &CharacterMotor::fallTimeout),
                   field("groundLayers", &CharacterMotor::groundLayers),
                   field("deltaYWillDie", &CharacterMotor::deltaYWillDie));

// This list is separate from CharacterMotor's: a tuning field wanted on both motors has to be
// entered in each.
REGISTER_COMPONENT(BaseMotor, field("isPlayer", &BaseMotor::isPlayer),
                   field("moveSpeed", &BaseMotor::moveSpeed), field("acceleration", &BaseMotor::acceleration),
                   field("rotateSpeed", &BaseMotor::rotateSpeed), field("jumpHeight", &BaseMotor::jumpHeight),
                   field("gravity", &BaseMotor::gravity), field("fallTimeout", &BaseMotor::fallTimeout),
                   field("groundLayers", &BaseMotor::groundLayers));

// The mask starts at 0, which matches no layer, so nothing carries the character until it is set.
REGISTER_COMPONENT(MovingPlatformSupport, field("platformMask", &MovingPlatformSupport::platformMask));

REGISTRATION_MODULE(RegisterMotorTypes, CharacterMotor, BaseMotor, MovingPlatformSupport);
