#pragma once
// Registers the parkour motors (CharacterMotor, BaseMotor) for content files.
void RegisterMotorTypes();
