#pragma once
// A character's path follower on the active navigation mesh. Given a destination it plans a
// path at once, then steers along it each frame: its desired velocity points at the next
// corner at `speed` (easing off before the stopping distance when autoBraking), its velocity
// turns towards that within `acceleration`, and its simulated position (nextPosition) moves by
// the velocity, held to the mesh. With updatePosition and updateRotation on it moves and turns
// its transform; with them off it only plans, and a character that moves itself writes its
// position back through SetNextPosition every frame.
//
// Agents advance together in the frame after Update (FramePhase::Tweens, after the tweens), by
// the frame's game time, so values read in Update are those of the previous frame's step.
// Agents with avoidOthers steer around each other (Detour's obstacle avoidance over the other
// agents near them, their velocities included): their desired velocity is the avoiding one,
// worked out once a frame in the step, so a value read in Update is the previous step's.
// Agents without it walk straight through each other; characters also meet as colliders.
//
// On and off the mesh: an agent places itself on the active mesh when enabled (within its
// radius x 2 across, at least 1 m, and its height up and down, at least 1 m, around its
// position less baseOffset), and again each frame until that succeeds. When the active mesh
// is replaced it moves over to the new one and plans its path again.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace detail {
struct NavAgentState;
}

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Tuning; each may change at any time and counts from the next step.
    float speed = 3.5f;             // top speed along the path, m/s
    float angularSpeed = 120.0f;    // turning rate of the transform, degrees/s
    float acceleration = 8.0f;      // largest change of velocity, m/s²
    float stoppingDistance = 0.0f;  // stops this far before the end of the path, m
    bool autoBraking = true;        // slows down to stop at the stopping distance instead of overshooting
    // The mesh is cut for NavMeshBuildSettings' agent; these two size the searches that put
    // the agent and its destinations on the mesh.
    float radius = 0.5f;         // m
    float height = 2.0f;         // m
    float baseOffset = 0.0f;     // height of the transform's origin above the mesh surface, m
    bool updatePosition = true;  // the agent moves the transform to nextPosition each step
    bool updateRotation = true;  // the agent turns the transform towards its velocity each step
    bool isStopped = false;      // brakes and holds still; the path is kept for later
    bool avoidOthers = false;    // steers around the other agents near it (see above)

    // Plans a path from where the agent is to the mesh point nearest `target` (within radius x 4
    // across, at least 1 m, and height up and down, at least 1 m). False, with the old path
    // kept, when the agent is off the mesh or `target` is not near it. An unreachable target
    // gives a Partial path to the reachable point nearest to it.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent at the mesh point nearest `position` and drops its path. False, with the
    // agent left where it was, when `position` is not near the mesh.
    bool Warp(const Vector3& position);

    // Path length still to walk, m; 0 without a path.
    float RemainingDistance() const;
    // Velocity the agent steers for, m/s; zero when stopped, without a path, or within the
    // stopping distance.
    Vector3 DesiredVelocity() const;
    // The simulated velocity, m/s.
    Vector3 Velocity() const;
    // The simulated position, baseOffset above the mesh (where the transform goes when
    // updatePosition is on).
    Vector3 NextPosition() const;
    // Moves the simulated position to `position`, held to the mesh. When the mesh cannot lead
    // there (a teleport, a fall, a jump over a gap) the agent is placed at the mesh point
    // nearest `position` and plans its path again from there.
    void SetNextPosition(const Vector3& position);

    bool HasPath() const;
    // Paths are planned during SetDestination itself, so this is always false.
    bool PathPending() const { return false; }
    // Of the most recent path (kept after arrival); Invalid before the first one.
    NavMeshPathStatus PathStatus() const;
    bool IsOnNavMesh() const;
    // The rest of the path: the agent's position, then the corners ahead; empty without a path.
    NavMeshPath Path() const;

    // One step of every enabled agent by `deltaTime` seconds. The frame does this each frame;
    // tools and benchmarks may call it directly.
    static void UpdateAgents(float deltaTime);
    // Wall-clock seconds all agents' steps have taken since the program started (for benchmarks).
    static double StepSeconds();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<detail::NavAgentState> state_;
};

}  // namespace engine
