#pragma once
// What the player's controller asks of the level driver: whether jumping is allowed, the
// level's scene, and the events of the player's run. The level driver implements it next to
// IMotorLevel; the controller finds it among the loaded scenes' components. Without one (a
// bare test scene) jumping is allowed and the events go nowhere.
#include <string>

#include "game/parkour/motor/IMotorLevel.h"

class ICheckpoint;

class ILevelDriver : public IMotorLevel {
public:
    // False in a level without jumping.
    virtual bool CanJump() const = 0;
    // True in a level where the player changes size.
    virtual bool IsScaleLevel() const = 0;
    // The level's scene name (analytics, save name).
    virtual std::string SceneName() const = 0;
    // Every checkpoint the player enters, new or not; the driver decides what it means.
    virtual void OnReachCheckpoint(ICheckpoint& checkpoint) = 0;
    virtual void OnPlayerDie() = 0;
    // Sends the player on to the checkpoint after the current one.
    virtual void SkipCheckpoint() = 0;
    // The level is over; `flag` false when the player reached the goal on foot.
    virtual void OnFinished(bool flag) = 0;
};
