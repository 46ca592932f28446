#pragma once
// What the motor needs from the controller that drives it: whether it is the player's, where
// its sounds go, and the goal. The controllers implement it.
#include <string>

class IMotorController {
public:
    virtual ~IMotorController() = default;
    // True for the player's controller (the jump buffer and other player-only rules).
    virtual bool IsPlayerController() const = 0;
    // Plays one of the reference data's clips, by name.
    virtual void PlaySound(const std::string& clip) = 0;
    // The character touched the goal; called on every touch.
    virtual void OnReachGoal() = 0;
};
