#pragma once
// What a runner asks of the checkpoint it leaves: the recorded route for the next runner. The
// level's checkpoints implement it next to ICheckpoint.
#include <string>

class IRunnerCheckpoint {
public:
    virtual ~IRunnerCheckpoint() = default;
    // The name of the route (an AIBehavior asset) for the next runner that starts here;
    // successive calls take the routes in turn. The name stays valid while the checkpoint lives.
    virtual const std::string& GetAIBehavior() = 0;
    // Where the route last handed out stands among this checkpoint's usable routes; -1 when it
    // was the fallback route or none has been handed out.
    virtual int LastAIBehaviorIdx() const = 0;
};
