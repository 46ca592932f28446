/*
 * Forwards the agent component's public calls to its NavAgentState, which holds the path, velocity
 * and mesh position. Calls that depend on the mesh run EnsureCurrent first, and those that report
 * path progress then run Refresh, so values are brought up to date before they are read. Enabling
 * registers the state for the shared step in AgentRegistry, and disabling takes it out again.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/internal/AgentRegistry.h"
#include "engine/nav/internal/NavAgentState.h"

namespace engine {

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<detail::NavAgentState>(*this)) {}

NavMeshAgent::~NavMeshAgent() {
    // Runs while state_ still exists, because members are destroyed after this body. An agent that
    // was disabled earlier reaches Remove a second time here.
    detail::AgentRegistry::Remove(*state_);
}

void NavMeshAgent::OnEnable() {
    detail::AgentRegistry::Add(*state_);
    state_->EnsureCurrent();
    if (!state_->Placed()) state_->Place(state_->Current());
}

void NavMeshAgent::OnDisable() {
    detail::AgentRegistry::Remove(*state_);
    // Clears the request for a path along with the placement, velocity and transform bookkeeping,
    // so enabling starts from a standstill without resuming the old destination.
    state_->wantsPath = false;
    state_->Detach();
    state_->velocity = {};
    state_->hasOffMeshPosition = false;
    state_->wroteTransform = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    detail::NavAgentState& s = *state_;
    s.EnsureCurrent();
    // Tries once more to place the agent, so a destination can be set before the next step has
    // done so.
    if (!s.Placed()) s.Place(s.Current());
    if (!s.Placed()) {
        // The flag limits the warning to one, since a script may retry every frame.
        if (!s.warnedOffMesh) {
            Log::Warning("NavMeshAgent " + GetGameObject().Path() +
                         ": SetDestination needs an agent on a navigation mesh");
            s.warnedOffMesh = true;
        }
        return false;
    }
    return s.Plan(target);
}

void NavMeshAgent::ResetPath() {
    state_->EnsureCurrent();
    state_->ClearPath();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return state_->WarpTo(position);
}

float NavMeshAgent::RemainingDistance() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->remaining;
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->Desired();
}

// Returns the stored value without refreshing, unlike DesiredVelocity.
Vector3 NavMeshAgent::Velocity() const {
    return state_->velocity;
}

Vector3 NavMeshAgent::NextPosition() const {
    state_->EnsureCurrent();
    return state_->Current();
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    state_->MoveTo(position);
}

bool NavMeshAgent::HasPath() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->hasPath;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return state_->status;
}

bool NavMeshAgent::IsOnNavMesh() const {
    state_->EnsureCurrent();
    return state_->Placed();
}

NavMeshPath NavMeshAgent::Path() const {
    detail::NavAgentState& s = *state_;
    s.EnsureCurrent();
    s.Refresh();
    NavMeshPath p;
    p.status = s.status;
    // The status is already filled in, so an agent without a path still reports how its latest one
    // turned out, with no corners.
    if (!s.hasPath) return p;
    p.corners.push_back(s.Surface());
    p.corners.insert(p.corners.end(), s.corners.begin(), s.corners.end());
    return p;
}

double NavMeshAgent::StepSeconds() {
    return detail::AgentRegistry::StepSeconds();
}

void NavMeshAgent::UpdateAgents(float deltaTime) {
    detail::AgentRegistry::StepAll(deltaTime);
}

}  // namespace engine
