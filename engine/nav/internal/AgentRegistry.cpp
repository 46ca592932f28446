/*
 * Holds a flat list of agent states and advances them together each frame. StepAll works in two
 * passes: avoidance first looks at the whole list and leaves its answer in each state's `avoided`
 * and `avoiding`, then Step moves the agents and reads that answer through Desired(). Because
 * nothing moves during the first pass, the agents are weighed where they stood at the start of the
 * step, whatever their order in the list. The list does not own the states, and each state carries
 * its own index in it.
 */
#include "engine/nav/internal/AgentRegistry.h"

#include <chrono>
#include <vector>

#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavAgentState.h"
#include "engine/nav/internal/NavMeshData.h"

namespace engine::detail {
namespace {

// Plain pointers: a state has to be removed before it is destroyed, or the next StepAll reads
// freed memory.
std::vector<NavAgentState*>& Agents() {
    static std::vector<NavAgentState*> agents;
    return agents;
}

void HookIntoFrame() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Runtime::I().AddSystem(
        FramePhase::Tweens, [] { AgentRegistry::StepAll(Time::DeltaTime()); }, NAV_AGENTS_ORDER);
}

// Neighbours an avoiding agent weighs at most; the nearest count.
constexpr int MAX_NEIGHBOURS = 6;

// Detour's crowd defaults for medium quality.
dtObstacleAvoidanceParams AvoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
    return p;
}

// Works out each avoiding agent's velocity from where the others stand and go.
void AvoidEachOther(const std::vector<NavAgentState*>& agents) {
    static dtObstacleAvoidanceQuery query;
    static const bool ready = query.init(MAX_NEIGHBOURS, 0);
    static const dtObstacleAvoidanceParams params = AvoidanceParams();
    if (!ready) return;
    bool any = false;
    // Cleared before the early exits below, so that Desired() cannot pick up a velocity left from
    // an earlier frame.
    for (NavAgentState* a : agents) {
        a->avoiding = false;
        any = any || a->agent.avoidOthers;
    }
    if (!any) return;
    // Agents that do not avoid are refreshed too, since PathDesired() is also asked of neighbours
    // and reads their corners and remaining length.
    for (NavAgentState* a : agents) a->Refresh();
    std::vector<std::pair<float, NavAgentState*>> near;
    for (NavAgentState* a : agents) {
        if (!a->agent.avoidOthers || !a->Placed()) continue;
        const Vector3 wanted = a->PathDesired();
        if (wanted.SqrMagnitude() < 1e-6f) continue;
        const Vector3 here = a->Surface();
        // Two radii plus half the distance covered within the time horizon: radius 0.5 and speed 4
        // give 1 + 4 * 2.5 * 0.5 = 6 m.
        const float range = 2 * a->agent.radius + std::max(a->agent.speed, 0.0f) * params.horizTime * 0.5f;
        near.clear();
        for (NavAgentState* b : agents) {
            if (b == a || b->mesh != a->mesh || !b->Placed()) continue;
            const Vector3 d = b->Surface() - here;
            const float flat = d.x * d.x + d.z * d.z;
            if (flat > range * range || std::fabs(d.y) > std::max(a->agent.height, 1.0f)) continue;
            near.emplace_back(flat, b);
        }
        if (near.empty()) continue;
        std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        query.reset();
        for (size_t i = 0; i < near.size() && i < static_cast<size_t>(MAX_NEIGHBOURS); ++i) {
            NavAgentState* b = near[i].second;
            const Vector3 pos = b->Surface(), vel = b->velocity, dvel = b->PathDesired();
            query.addCircle(Ptr(pos), b->agent.radius, Ptr(vel), Ptr(dvel));
        }
        Vector3 out;
        const Vector3 vel = a->velocity;
        query.sampleVelocityAdaptive(Ptr(here), a->agent.radius, std::max(a->agent.speed, 0.0f), Ptr(vel),
                                     Ptr(wanted), Ptr(out), &params);
        // Detour samples velocities in the x-z plane only, so the vertical part is kept from the
        // path.
        a->avoided = Vector3(out.x, wanted.y, out.z);
        a->avoiding = true;
    }
}

}  // namespace

void AgentRegistry::Add(NavAgentState& agent) {
    if (agent.registryIndex >= 0) return;
    HookIntoFrame();
    agent.registryIndex = static_cast<int>(Agents().size());
    Agents().push_back(&agent);
}

void AgentRegistry::Remove(NavAgentState& agent) {
    auto& agents = Agents();
    const int i = agent.registryIndex;
    if (i < 0 || i >= static_cast<int>(agents.size()) || agents[i] != &agent) return;
    // The last entry fills the gap, which keeps removal cheap but not the order: taking B from A,
    // B, C leaves A, C with C at index 1. When the agent is itself the last entry, the line below
    // rewrites its own index, so the reset to -1 has to come at the end.
    agents[i] = agents.back();
    agents[i]->registryIndex = i;
    agents.pop_back();
    agent.registryIndex = -1;
}

double& AgentRegistry::StepSeconds() {
    static double seconds = 0;
    return seconds;
}

void AgentRegistry::StepAll(float deltaTime) {
    const auto start = std::chrono::steady_clock::now();
    // A step never runs game code, so the list cannot change under it.
    AvoidEachOther(Agents());
    for (NavAgentState* agent : Agents()) agent->Step(deltaTime);
    StepSeconds() += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine::detail
