#pragma once
// What the motor asks of the level driver when a character dies and comes back. The level
// driver implements it; the motor finds it among the loaded scenes' components. Without one
// (a bare test scene, a level without a driver) characters always revive.
class IMotorLevel {
public:
    virtual ~IMotorLevel() = default;
    // Whether a dead character comes back at its checkpoint.
    virtual bool CanRevive() const = 0;
    // The player was put back at a checkpoint.
    virtual void OnPlayerReset() = 0;
};
