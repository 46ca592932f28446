#pragma once
// What a runner asks of the level driver: whether the level is running and lets the dead come
// back, where the player has got to, and to be taken out of the level. The level driver
// implements it; runners find it among the loaded scenes' components. Without one (a bare test
// scene) a runner that must leave destroys itself and the dead come back.
#include <string>

class BaseAIController;
class ICheckpoint;

class IRunnerLevel {
public:
    virtual ~IRunnerLevel() = default;
    virtual bool IsRunning() const = 0;
    // Whether a dead character comes back at its checkpoint.
    virtual bool CanRevive() const = 0;
    // The index of the player's current checkpoint, and that checkpoint (null without one).
    virtual int CurrCheckpointIdx() const = 0;
    virtual ICheckpoint* PlayerCheckpoint() const = 0;
    // Takes `ai` out of the runners and destroys its object at the end of the frame; `reason`
    // says why ("stuck", "ahead", "died", "goal").
    virtual void RemoveAI(BaseAIController& ai, const std::string& reason) = 0;
};
