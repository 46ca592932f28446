// Navigation on the two-room test level (20 m x 10 m, a wall with a 2 m doorway between the
// rooms): building the mesh, planning paths, and stepping agents.
// Goals: a build under 50 ms (it runs at scene load), a path query under 0.1 ms at the 99th
// percentile (rivals re-plan whenever a chased target moves), and 35 agents stepped in under
// 0.5 ms a frame. Each figure is repeated; read the median and the spread (stddev, cv).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshBuildInput;
using engine::NavMeshBuildSettings;
using engine::Vector3;

constexpr int REPETITIONS = 10;
constexpr float FRAME = 1.0f / 60.0f;

NavMeshBuildInput TwoRooms() {
    NavMeshBuildInput input;
    input.AddBox({0, -0.1f, 0}, {20, 0.2f, 10});
    input.AddBox({0, 1.5f, 5.1f}, {20.4f, 3, 0.2f});
    input.AddBox({0, 1.5f, -5.1f}, {20.4f, 3, 0.2f});
    input.AddBox({-10.1f, 1.5f, 0}, {0.2f, 3, 10});
    input.AddBox({10.1f, 1.5f, 0}, {0.2f, 3, 10});
    input.AddBox({0, 1.5f, -3}, {0.2f, 3, 4});
    input.AddBox({0, 1.5f, 3}, {0.2f, 3, 4});
    return input;
}

// For scale, not a goal: a 40 m x 40 m hall with a grid of 64 pillars, closer to a full level.
NavMeshBuildInput PillarHall() {
    NavMeshBuildInput input;
    input.AddBox({0, -0.1f, 0}, {40, 0.2f, 40});
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) input.AddBox({-17.5f + 5 * i, 1.5f, -17.5f + 5 * j}, {1, 3, 1});
    }
    return input;
}

// A point anywhere in either room, clear of the walls.
Vector3 RandomPoint(engine::Rng& rng) {
    return {rng.Range(-9.0f, 9.0f), 0, rng.Range(-4.0f, 4.0f)};
}

Vector3 RandomHallPoint(engine::Rng& rng) {
    return {rng.Range(-19.0f, 19.0f), 0, rng.Range(-19.0f, 19.0f)};
}

std::shared_ptr<NavMesh> SharedMesh() {
    static std::shared_ptr<NavMesh> mesh = NavMesh::Build(TwoRooms(), NavMeshBuildSettings{});
    return mesh;
}

void Build(benchmark::State& state, const NavMeshBuildInput& input) {
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(input, NavMeshBuildSettings{});
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
}

void BM_BuildTwoRooms(benchmark::State& state) {
    Build(state, TwoRooms());
}
void BM_BuildPillarHall(benchmark::State& state) {
    Build(state, PillarHall());
}

// One FindPath per iteration between random points (on the two rooms, about half of them from
// one room to the other); each query is also timed alone for its percentiles.
void FindPaths(benchmark::State& state, const std::shared_ptr<NavMesh>& mesh,
               Vector3 (*point)(engine::Rng&)) {
    engine::Rng rng(7);
    std::vector<std::pair<Vector3, Vector3>> pairs(1024);
    for (auto& p : pairs) p = {point(rng), point(rng)};
    std::vector<double> micros;
    micros.reserve(1 << 20);
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        const auto start = std::chrono::steady_clock::now();
        engine::NavMeshPath path = mesh->FindPath(p.first, p.second);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(path.corners.data());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_FindPath(benchmark::State& state) {
    FindPaths(state, SharedMesh(), RandomPoint);
}
void BM_FindPathPillarHall(benchmark::State& state) {
    static auto hall = NavMesh::Build(PillarHall(), NavMeshBuildSettings{});
    FindPaths(state, hall, RandomHallPoint);
}

// N agents walking between random points; an agent that arrives is sent somewhere new.
// `rivals`: the steal-mode pattern, where the character moves itself by the desired velocity
// and writes its position back before the step (updatePosition and updateRotation off).
void AgentFrames(benchmark::State& state, bool rivals) {
    engine::Runtime::I().Reset();
    NavMesh::SetActive(SharedMesh());
    engine::Rng rng(11);
    std::vector<NavMeshAgent*> agents;
    for (int n = 0; n < state.range(0); ++n) {
        auto* go = engine::GameObject::Create("Agent");
        go->GetTransform().SetPosition(RandomPoint(rng));
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->updatePosition = !rivals;
        agent->updateRotation = !rivals;
        agent->SetDestination(RandomPoint(rng));
        agents.push_back(agent);
    }
    int replans = 0;
    for (auto _ : state) {
        for (NavMeshAgent* agent : agents) {
            if (rivals) {
                Vector3 v = agent->RemainingDistance() > agent->stoppingDistance ? agent->DesiredVelocity()
                                                                                 : Vector3{};
                engine::Transform& t = agent->GetTransform();
                t.SetPosition(t.Position() + Vector3(v.x, 0, v.z) * FRAME);
                agent->SetNextPosition(t.Position());
            }
            if (!agent->HasPath()) {
                agent->SetDestination(RandomPoint(rng));
                ++replans;
            }
        }
        NavMeshAgent::UpdateAgents(FRAME);
    }
    state.counters["replans_per_frame"] = benchmark::Counter(replans, benchmark::Counter::kAvgIterations);
    engine::Runtime::I().Reset();
    NavMesh::SetActive(nullptr);
}

void BM_AgentsWalk(benchmark::State& state) {
    AgentFrames(state, false);
}
void BM_RivalAgents(benchmark::State& state) {
    AgentFrames(state, true);
}

BENCHMARK(BM_BuildTwoRooms)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPath)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPillarHall)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathPillarHall)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentsWalk)
    ->Arg(5)
    ->Arg(35)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RivalAgents)
    ->Arg(5)
    ->Arg(35)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::printf(
        "Goals: BM_BuildTwoRooms under 50 ms; BM_FindPath p99_us under 100; BM_AgentsWalk/35 and\n"
        "BM_RivalAgents/35 under 500 us a frame (times are per frame: one step of every agent).\n"
        "The pillar hall (40 m x 40 m, 64 pillars) is for scale and has no goal.\n");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
