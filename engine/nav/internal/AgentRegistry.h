#pragma once
// The enabled agents, stepped together once a frame. The registry plugs itself into the frame
// (FramePhase::Tweens, order NAV_AGENTS_ORDER: after the tweens) when the first agent joins.
namespace engine::detail {

struct NavAgentState;

inline constexpr int NAV_AGENTS_ORDER = 100;

class AgentRegistry {
public:
    static void Add(NavAgentState& agent);
    static void Remove(NavAgentState& agent);
    static void StepAll(float deltaTime);
    // Wall-clock seconds spent in StepAll since the program started.
    static double& StepSeconds();
};

}  // namespace engine::detail
