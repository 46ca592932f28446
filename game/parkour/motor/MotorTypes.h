#pragma once
// Registers the parkour motors (CharacterMotor, BaseMotor) and MovingPlatformSupport for content
// files.
void RegisterMotorTypes();
