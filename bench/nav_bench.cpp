// Navigation on the two-room test level (20 m x 10 m, a wall with a 2 m doorway between the
// rooms): building the mesh, planning paths, and stepping agents. Also the mesh of a real
// level, built from the static colliders of the loaded scene as a bake at load does
// (`--scene NAME`, default CourseWorld; the steal scene once there is one), and paths on it.
// Goals: a build under 50 ms (it runs at scene load), a path query under 0.1 ms at the 99th
// percentile (rivals re-plan whenever a chased target moves), and 35 agents stepped in under
// 0.5 ms a frame. Each figure is repeated; read the median and the spread (stddev, cv).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/SceneNavBaker.h"
#include "engine/assets/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "game/app/GameShell.h"
#include "game/app/TypeRegistration.h"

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

void Build(benchmark::State& state, const NavMeshBuildInput& input,
           const NavMeshBuildSettings& settings = NavMeshBuildSettings{}) {
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(input, settings);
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

// ---------------------------------------------------------------- a real level

struct SceneGeometry {
    std::string scene;
    NavMeshBuildInput input;
    Vector3 min, max;  // bounds of its triangles, m
    NavMeshBuildSettings settings;
};

// The build refuses grids over this many cells (a long course at the default 12.5 cm): the
// level gets the finest cell size, in steps of 2.5 cm, whose grid fits with a margin.
constexpr double MAX_GRID_CELLS = 4194304;

// Loads the scene headless with the game's types and takes its static geometry; the scene is
// unloaded again before the benchmarks run. False (with a message) when it cannot be loaded.
bool LoadSceneGeometry(const std::string& scene, SceneGeometry& out) {
    engine::LaunchOptions options;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / "hopscape-nav-bench").string();
    engine::Application::Configure(options);
    RegisterAllTypes();
    InstallGameShell();
    if (std::string error; !engine::InstallBuildList(error)) {
        std::fprintf(stderr, "nav_bench: %s\n", error.c_str());
        return false;
    }
    if (engine::SceneManager::GetBuildIndexByName(scene) < 0) {
        std::fprintf(stderr, "nav_bench: no scene '%s' in the build list\n", scene.c_str());
        return false;
    }
    if (engine::Application::StartServices(options) != 0) return false;
    engine::SceneManager::LoadScene(scene);
    for (int i = 0; i < 3; ++i) engine::Runtime::I().Frame(FRAME);
    out.scene = scene;
    out.input = engine::SceneNavBaker::StaticGeometry();
    out.min = Vector3(1e9f, 1e9f, 1e9f);
    out.max = Vector3(-1e9f, -1e9f, -1e9f);
    for (const auto& source : out.input.sources) {
        for (const Vector3& v : source.vertices) {
            out.min = {std::min(out.min.x, v.x), std::min(out.min.y, v.y), std::min(out.min.z, v.z)};
            out.max = {std::max(out.max.x, v.x), std::max(out.max.y, v.y), std::max(out.max.z, v.z)};
        }
    }
    const double area =
        static_cast<double>(out.max.x - out.min.x) * static_cast<double>(out.max.z - out.min.z);
    float cell = out.settings.cellSize;
    while (area / (static_cast<double>(cell) * cell) > 0.9 * MAX_GRID_CELLS) cell += 0.025f;
    out.settings.cellSize = cell;
    engine::Application::StopServices();
    engine::Runtime::I().Reset();
    return true;
}

SceneGeometry& Level() {
    static SceneGeometry level;
    return level;
}

std::shared_ptr<NavMesh> LevelMesh() {
    static std::shared_ptr<NavMesh> mesh = NavMesh::Build(Level().input, Level().settings);
    return mesh;
}

// A random point of the level's bounds, moved onto the mesh (tries until one lands).
Vector3 RandomLevelPoint(engine::Rng& rng) {
    const SceneGeometry& g = Level();
    engine::NavMeshHit hit;
    for (int tries = 0; tries < 1000; ++tries) {
        Vector3 p(rng.Range(g.min.x, g.max.x), rng.Range(g.min.y, g.max.y), rng.Range(g.min.z, g.max.z));
        if (LevelMesh()->SamplePosition(p, 3.0f, hit)) return hit.position;
    }
    return g.min;
}

void BM_BuildLevel(benchmark::State& state) {
    Build(state, Level().input, Level().settings);
    state.counters["triangles"] = Level().input.TriangleCount();
}
void BM_FindPathLevel(benchmark::State& state) {
    FindPaths(state, LevelMesh(), RandomLevelPoint);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "CourseWorld";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    std::printf(
        "Goals: BM_BuildTwoRooms under 50 ms; BM_FindPath p99_us under 100; BM_AgentsWalk/35 and\n"
        "BM_RivalAgents/35 under 500 us a frame (times are per frame: one step of every agent).\n"
        "The pillar hall (40 m x 40 m, 64 pillars) is for scale and has no goal. BM_BuildLevel\n"
        "builds the mesh of %s's static colliders (it runs at that scene's load when it asks for\n"
        "a mesh; the same 50 ms goal), BM_FindPathLevel plans on it.\n",
        scene.c_str());
    if (!LoadSceneGeometry(scene, Level())) return 2;
    std::printf(
        "%s: %zu sources, %d triangles, bounds (%.0f, %.0f, %.0f) to (%.0f, %.0f, %.0f) m, cell size %.3f "
        "m\n",
        scene.c_str(), Level().input.sources.size(), Level().input.TriangleCount(), Level().min.x,
        Level().min.y, Level().min.z, Level().max.x, Level().max.y, Level().max.z, Level().settings.cellSize);
    benchmark::RegisterBenchmark("BM_BuildLevel", BM_BuildLevel)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FindPathLevel", BM_FindPathLevel)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
