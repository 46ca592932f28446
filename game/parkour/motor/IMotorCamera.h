#pragma once
// The follow camera as the motor sees it: locked while a move carries the character somewhere
// the camera must not chase (the ladder's top exit), and turned back behind the character after
// a respawn. The level's camera implements it; the motor finds it in the loaded scenes.
class IMotorCamera {
public:
    virtual ~IMotorCamera() = default;

    virtual void SetLock(bool locked) = 0;
    // Turns the camera back behind its target over `duration` seconds.
    virtual void DoReset(float duration) = 0;
    virtual bool IsResetting() const = 0;
};
