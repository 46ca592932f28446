#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/internal/AgentRegistry.h"
#include "engine/nav/internal/NavAgentState.h"

namespace engine {

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<detail::NavAgentState>(*this)) {}

NavMeshAgent::~NavMeshAgent() {
    detail::AgentRegistry::Remove(*state_);
}

void NavMeshAgent::OnEnable() {
    detail::AgentRegistry::Add(*state_);
    state_->EnsureCurrent();
    if (!state_->placed()) state_->Place(state_->Current());
}

void NavMeshAgent::OnDisable() {
    detail::AgentRegistry::Remove(*state_);
    state_->wantsPath = false;
    state_->Detach();
    state_->velocity = {};
    state_->hasOffMeshPosition = false;
    state_->wroteTransform = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    detail::NavAgentState& s = *state_;
    s.EnsureCurrent();
    if (!s.placed()) s.Place(s.Current());
    if (!s.placed()) {
        if (!s.warnedOffMesh) {
            Log::Warning("NavMeshAgent " + gameObject().Path() +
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

float NavMeshAgent::remainingDistance() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->remaining;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->Desired();
}

Vector3 NavMeshAgent::velocity() const {
    return state_->velocity;
}

Vector3 NavMeshAgent::nextPosition() const {
    state_->EnsureCurrent();
    return state_->Current();
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    state_->MoveTo(position);
}

bool NavMeshAgent::hasPath() const {
    state_->EnsureCurrent();
    state_->Refresh();
    return state_->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return state_->status;
}

bool NavMeshAgent::isOnNavMesh() const {
    state_->EnsureCurrent();
    return state_->placed();
}

NavMeshPath NavMeshAgent::path() const {
    detail::NavAgentState& s = *state_;
    s.EnsureCurrent();
    s.Refresh();
    NavMeshPath p;
    p.status = s.status;
    if (!s.hasPath) return p;
    p.corners.push_back(s.Surface());
    p.corners.insert(p.corners.end(), s.corners.begin(), s.corners.end());
    return p;
}

void NavMeshAgent::UpdateAgents(float deltaTime) {
    detail::AgentRegistry::StepAll(deltaTime);
}

}  // namespace engine
