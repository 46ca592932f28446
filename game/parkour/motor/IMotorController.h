#pragma once
// What the motor needs from the controller that drives it: whether it is the player's, where
// its sounds go, and the events of the run (goal, checkpoints, death, recovery). The
// controllers implement it; the events default to doing nothing.
#include <string>

#include "engine/seq/Sequence.h"

class IMotorController {
public:
    virtual ~IMotorController() = default;
    // True for the player's controller (the jump buffer and other player-only rules).
    virtual bool IsPlayerController() const = 0;
    // Plays one of the reference data's clips, by name.
    virtual void PlaySound(const std::string& clip) = 0;
    // The character touched the goal; called on every touch.
    virtual void OnReachGoal() = 0;
    // The character entered a checkpoint zone; `isNew` when it is further on than the last.
    virtual void OnReachCheckpoint(bool isNew);
    // The character started dying; `canRevive` tells whether it will come back.
    virtual void OnDie(const std::string& why, bool canRevive);
    // The character stands again at its checkpoint and may move.
    virtual void OnRecoverComplete();
    // The player's wait on the lose popup after a death; the motor waits for it to end.
    virtual engine::Sequence CheckAndShowLosePopup();
};
