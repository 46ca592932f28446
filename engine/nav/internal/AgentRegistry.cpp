#include "engine/nav/internal/AgentRegistry.h"

#include <chrono>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/internal/NavAgentState.h"

namespace engine::detail {
namespace {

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
    for (NavAgentState* agent : Agents()) agent->Step(deltaTime);
    StepSeconds() += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine::detail
