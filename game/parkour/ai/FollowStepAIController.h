#pragma once
// The footprint runner of basic, lava and random-stage levels. It walks the recorded route of
// the checkpoint it last touched, footprint by footprint, jumps where a footprint says so, and
// past the last footprint runs straight on (or, where the dead stay dead, stands still). It
// leaves the level when it stands still for over a second, runs two checkpoints ahead of the
// player, dies where there is no revival or reaches the goal; a runner that falls behind the
// player is sent to the player's checkpoint.
//
// States: idle (no footprints: created, dead) -> following -> past the end -> (a checkpoint
// touched) following ...; removed is final.
//
// Sections: constants | state | routes | motor events | engine hooks | internals.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/parkour/ai/BaseAIController.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AIBehavior;
struct Footprint;

class FollowStepAIController : public BaseAIController {
public:
    // --- constants ---
    static constexpr float STUCK_TIME = 1;               // s without moving before the runner leaves
    static constexpr float STILL_SQR_DISTANCE = 1e-10f;  // a step's move below this is no move, m²
    static constexpr float MIN_DIRECTION = 1e-5f;        // shorter offsets have no direction, m
    static constexpr const char* KIND = "FollowStep";
    static constexpr size_t ROUTE_NAME_ROOM = 64;  // characters of a route's name kept from the start

    FollowStepAIController();

    // --- state ---
    int currFootprintIndex = 0;               // the footprint being approached
    engine::Ref<engine::GameObject> cpTrans;  // the checkpoint whose footprints are followed
    // The path being followed (the route asset's own list); null leaves the runner idle.
    const std::vector<Footprint>* footprints = nullptr;
    engine::Vector3 oldPos;  // the position at the end of the previous step
    float stuckTime = 0;     // s spent without moving

    // The route followed: its asset name and its place among the checkpoint's routes (-1 for
    // the fallback route, or none).
    const std::string& RouteName() const { return routeName; }
    int RouteIndex() const { return routeIndex; }
    // The index of the checkpoint whose footprints are followed, -1 without one.
    int CheckpointIndex() const;

    // --- routes ---
    // Follows a route of `cp`'s checkpoint object, or of the motor's current checkpoint when
    // `cp` is null. A missing route asset leaves the runner idle.
    void NewFootprints(engine::Component* cp = nullptr);
    // The distance rule against the player's checkpoint: two or more checkpoints ahead the
    // runner leaves, behind it is sent to the player's checkpoint. True when it did either.
    bool IsFarFromPlayer(engine::Component* currCP);

    // Idle again, as created: no route, checkpoint or stuck time.
    void ForgetRun() override;

    // --- motor events ---
    const char* Kind() const override { return KIND; }
    void OnReachCheckpoint(bool isNew) override;
    void OnDie(const std::string& why, bool canRevive) override;
    void OnRecoverComplete() override {}

    // --- engine hooks ---
    // Steers once a simulation step, before or after its motor's step, never between frames.
    void FixedUpdate() override;

private:
    void Steer(float dt);
    void RunPastTheEnd();
    void StuckTest(float dt);
    // The motor's current checkpoint as its component; null before the first one.
    engine::Component* CurrentCheckpoint();
    engine::Vector3 FootprintPos(int index) const;

    std::shared_ptr<const AIBehavior> route;  // keeps `footprints` alive
    std::string routeName;
    int routeIndex = -1;
};
