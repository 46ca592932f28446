// One parkour level played by the autopilot, timed frame by frame, in two parts:
//   headless  the whole frame (input, physics steps, game logic, sequences, tweens, animators)
//             without rendering, as a headless run does: the median, 90th and 99th percentile
//             and the slowest frame and their share of a 16.67 ms frame; the first (cold) run
//             on its own, the warm runs after it together, and the time from the start of the
//             program to the first frame on which the level runs with its player;
//   rendered  the same frames drawn into an offscreen OpenGL context (software GL here) at
//             1280x720: the wall time of a frame, its main-thread CPU with and without the time
//             inside the GL driver, and the most draw calls, triangles and state changes of
//             any frame.
//
//   level_bench [--scene NAME] [--seconds S] [--runs N] [--slowest K] [--runners N]
//               [--rendered-runs N] [--rendered-seconds S] [--quality Q] [--gles]
//               [--width W] [--height H] [--set KEY=VALUE]... [--draw-every N]
//   (defaults: CourseWorld, 360 s, 3 runs, 3 rendered runs of the same length; --slowest lists
//   each run's K slowest frames; --runners keeps N runners in the level instead of the level's
//   own number, 0 plays the player alone; --runs 0 or --rendered-runs 0 leaves a part out;
//   --quality sets render.quality, --gles draws through OpenGL ES 3.0, --draw-every N draws
//   one frame in N of the rendered runs and measures only those, to cover a long course in
//   less time; with --slowest K the rendered runs list their K drawn frames with the most
//   main-thread CPU of our own)
//               [--no-fsync 1] [--slices 1]
//   level_bench --scene StealWorld|StealBench [--seconds S] [--runs N] [--rivals N]
//   (the steal scene: 16 labelled monsters in the player's room, 14 more in a room nobody owns
//   when there is one, the rivals' stock and the catwalk's; also reports the live objects,
//   labels and resident memory at the first and the last minute, which must not grow, and the
//   navigation agents' share of the frame. --rivals makes N rivals, at most one per room
//   besides the player's, instead of the map's own draw: StealWorld has six rooms, so five at
//   most; StealBench, the same world with 22 rooms that only this program loads, takes 21)
//   (--no-fsync 1 makes the profile saves' fsyncs return at once, standing in for a save
//   written off the main thread; --slices 1 times the parts of each frame in the main thread's
//   CPU time, which leaves out the waits of a loaded machine, and shows them for the --slowest
//   frames, for the frames slowest in that CPU time and on average over the slowest hundredth;
//   the goals are also reported in main-thread CPU time, with or without it)
//
// The first run is the cold one (templates, meshes and caches loaded for the first time); it
// is reported on its own and counted in the goals. Heap allocations are counted per frame on
// the main thread (alloc_counter.cpp replaces operator new); a steady frame is one in which
// the player reached no checkpoint in the last five frames (when the profile is saved), nor
// the finish, and that is not one of the level's first five.
// HOPSCAPE_ALLOC_TRACE=1 prints the call stack of every allocation in a steady frame to
// stderr, to find what still allocates.
//
// The windowed figures (peak memory, start-up with a window, frame rate) come from
// bench/level_window.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "alloc_counter.h"
#include "engine/app/Application.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/FrameSlices.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/app/GameShell.h"
#include "game/app/TypeRegistration.h"
#include "game/data/UserData.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/RunnerSpawner.h"
#include "game/steal/Monster.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/steal/WorldLabels.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
// The steal mode's benchmark scene: StealWorld's world with rooms for twenty rivals.
constexpr const char* STEAL_BENCH_SCENE = "StealBench";

bool IsStealScene(const std::string& scene) {
    return scene == "StealWorld" || scene == STEAL_BENCH_SCENE;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// CPU time of every thread of the process: with software GL, the rasteriser's threads too.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// One measured frame of a rendered run.
struct RenderedFrame {
    double cpuMs = 0;       // main-thread CPU of the whole frame
    double driverMs = 0;    // of which inside the GL driver
    double rendererMs = 0;  // and the renderer's own work (gathering, culling, batching, packing)
    double processMs = 0;   // CPU of all threads (a software rasteriser's included)
    int drawCalls = 0, triangles = 0, stateChanges = 0;
    bool drawn = false;  // false: a frame --draw-every left undrawn
};

struct RunResult {
    std::vector<double> frameMs;          // frames after the level became playable
    std::vector<double> frameCpuMs;       // the same frames' main-thread CPU time
    std::vector<RenderedFrame> rendered;  // the same frames' rendering figures (rendered runs)
    std::vector<int> frameCheckpoint;     // the player's checkpoint in each of those frames
    std::vector<uint64_t> frameAllocs;    // heap allocations on the main thread in each of them
    double playableAfterMs = -1;          // from the level load request
    Clock::time_point playableAt;
    int checkpointsReached = 0;
    bool finished = false;
    double allocationsPerFrame = -1;  // not counted unless the program has a counting allocator
    double runnerFrames = 0;          // runners alive, summed over the measured frames
    int mostRunners = 0;
    std::vector<double> navMs;                    // the navigation agents' step in each measured frame
    std::vector<engine::FrameSliceTimes> slices;  // each measured frame's parts (--slices 1)
    std::vector<int> runnerChange;                // runners gained (lost) in each measured frame

    // Room for every frame up front, so the bench's own lists do not grow inside a traced frame.
    void Reserve(size_t frames, bool withSlices) {
        frameMs.reserve(frames);
        frameCpuMs.reserve(frames);
        rendered.reserve(frames);
        frameCheckpoint.reserve(frames);
        frameAllocs.reserve(frames);
        navMs.reserve(frames);
        if (withSlices) slices.reserve(frames);
        runnerChange.reserve(frames);
    }
};

bool timeSlices = false;  // --slices 1
int drawEvery = 1;        // --draw-every N: rendered runs draw one frame in N

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// Frames after reaching a checkpoint that still do its work.
constexpr size_t CHECKPOINT_FRAMES = 4;

RunResult PlayOnce(const std::string& scene, float seconds, bool rendered) {
    RunResult result;
    engine::Runtime::I().ClearQuitRequest();
    const Clock::time_point loadAt = Clock::now();
    engine::SceneManager::LoadScene(scene);
    const int maxFrames = static_cast<int>(seconds * 60);
    result.Reserve(static_cast<size_t>(maxFrames), timeSlices);
    bool wasRunning = false;
    engine::SetFrameSliceTiming(timeSlices, ThreadCpuMs);
    int runnersBefore = 0;
    int lastCheckpoint = -2, checkpointFrames = 0;  // frames since the checkpoint last changed
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (wasRunning) bench::BeginTrace();
        const uint64_t allocsBefore = bench::ThreadAllocations();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        const double processStart = rendered ? ProcessCpuMs() : 0;
        if (rendered && frame % drawEvery == 0) engine::RenderSystem::RequestFrame();
        engine::Runtime::I().Frame(1.0f / 60.0f);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const uint64_t allocs = bench::ThreadAllocations() - allocsBefore;
        const double cpuMs = ThreadCpuMs() - cpuStart;
        RenderedFrame drawn;
        if (rendered) {
            const engine::RenderStats& stats = engine::RenderSystem::Stats();
            drawn.cpuMs = cpuMs;
            drawn.processMs = ProcessCpuMs() - processStart;
            drawn.driverMs = stats.driverCpuMs;
            drawn.rendererMs = stats.renderCpuMs;
            drawn.drawCalls = stats.drawCalls;
            drawn.triangles = stats.triangles;
            drawn.stateChanges = stats.stateChanges;
            drawn.drawn = engine::RenderSystem::DrewThisFrame();
        }
        GameManager* level = GameManager::I();
        const bool running = level && level->IsRunning() && level->Player();
        if (running && result.playableAfterMs < 0) {
            result.playableAt = Clock::now();
            result.playableAfterMs =
                std::chrono::duration<double, std::milli>(result.playableAt - loadAt).count();
        }
        if (wasRunning) {
            result.frameMs.push_back(ms);
            result.frameCpuMs.push_back(cpuMs);
            if (rendered) result.rendered.push_back(drawn);
            // Reaching the finish counts as reaching one more checkpoint: its frame saves the
            // profile and the ghost and starts the end-of-level effects, like a checkpoint's.
            const int checkpoint = level ? level->CurrCheckpointIdx() + (level->IsRunning() ? 0 : 1) : -1;
            result.frameCheckpoint.push_back(checkpoint);
            result.frameAllocs.push_back(allocs);
            checkpointFrames = checkpoint == lastCheckpoint ? checkpointFrames + 1 : 0;
            lastCheckpoint = checkpoint;
            // Only the call sites of steady frames (as ReportAllocations counts them).
            bench::EndTrace(checkpointFrames > static_cast<int>(CHECKPOINT_FRAMES),
                            result.frameAllocs.size() - 1);
            int runners = level ? level->AICount() : 0;
            result.runnerChange.push_back(runners - runnersBefore);
            if (timeSlices) result.slices.push_back(engine::LastFrameSlices());
            result.runnerFrames += runners;
            result.mostRunners = std::max(result.mostRunners, runners);
        }
        if (level) result.checkpointsReached = level->CurrCheckpointIdx();
        if (wasRunning && level && !level->IsRunning()) {
            result.finished = true;
            break;
        }
        wasRunning = running;
        runnersBefore = level ? level->AICount() : 0;
    }
    engine::SetFrameSliceTiming(false);
    return result;
}

// ---- the steal scene ------------------------------------------------------------------------

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

size_t LiveObjects() {
    return engine::SceneManager::GetActiveScene().AllObjects().size();
}

struct StealSample {
    size_t objects = 0;
    int labels = 0, monsters = 0;
    long residentKb = 0;
};

StealSample SampleSteal() {
    StealSample s;
    s.objects = LiveObjects();
    s.monsters = static_cast<int>(engine::SceneManager::FindObjectsOfType<Monster>().size());
    if (WorldLabelManager* labels = WorldLabelManager::I())
        s.labels = static_cast<int>(labels->active.size());
    s.residentKb = ResidentKb();
    return s;
}

// A player at the last rebirth level with its 16 slots full, and 14 more monsters standing in a
// room nobody owns, so 30 labelled monsters stand while the catwalk keeps spawning.
RunResult PlaySteal(const std::string& scene, float seconds, StealSample& first, StealSample& last) {
    RunResult result;
    SmData::ResetCache();
    SmData& record = SmData::Cache();
    record = SmData();
    record.money = 1000000;
    record.tutorialStep = 4;
    record.rebirthLevel = 7;
    for (int i = 0; i < 16; ++i) {
        MonsterSaveData entry;
        entry.id = i % 25;
        entry.slotId = (i / 8) * 100 + i % 8;
        entry.lastTimeCollectMoney = SmData::Now();
        record.monsters.push_back(entry);
    }
    SmData::Write();
    engine::Runtime::I().ClearQuitRequest();
    const Clock::time_point loadAt = Clock::now();
    engine::SceneManager::LoadScene(scene);
    const int maxFrames = static_cast<int>(seconds * 60);
    bool filled = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        const Clock::time_point start = Clock::now();
        const double navBefore = engine::NavMeshAgent::StepSeconds();
        engine::Runtime::I().Frame(1.0f / 60.0f);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double navMs = 1000 * (engine::NavMeshAgent::StepSeconds() - navBefore);
        SmMap* map = SmMap::I();
        if (!filled && map && map->Started() && map->Player()) {
            for (const auto& room : map->rooms) {
                if (!room || room->Owner()) continue;
                int placed = 0;
                for (const auto& floor : room->floors) {
                    for (const auto& slot : floor->slots) {
                        if (placed < 14)
                            map->CreateMonster((placed * 3) % 25, MonsterVariant::Gold, slot.get());
                        ++placed;
                    }
                }
                break;
            }
            filled = true;
            result.playableAt = Clock::now();
            result.playableAfterMs =
                std::chrono::duration<double, std::milli>(result.playableAt - loadAt).count();
            continue;
        }
        if (!filled) continue;
        result.frameMs.push_back(ms);
        result.navMs.push_back(navMs);
        if (map) result.mostRunners = static_cast<int>(map->AIs().size());
        result.frameCheckpoint.push_back(0);
        if (result.frameMs.size() == 60 * 60) first = SampleSteal();
    }
    last = SampleSteal();
    return result;
}

// Whether frame i reached a checkpoint or is one of the frames after it that still do its
// work (tweens refreshed, the profile saved, the HUD, fireworks).
bool NearCheckpoint(const RunResult& r, size_t i) {
    // The level's first frames start it at its first checkpoint (the services' first answers
    // arrive, the level's helpers look round the scene) and count the same way.
    if (i <= CHECKPOINT_FRAMES) return true;
    for (size_t back = 0; back <= CHECKPOINT_FRAMES && back < i; ++back) {
        if (r.frameCheckpoint[i - back] != r.frameCheckpoint[i - back - 1]) return true;
    }
    return false;
}

// ", N frames after reaching it" for a frame shortly after a checkpoint, else nothing.
std::string FramesSinceCheckpoint(const RunResult& r, size_t i) {
    for (size_t back = 0; back <= CHECKPOINT_FRAMES && back < i; ++back) {
        if (r.frameCheckpoint[i - back] != r.frameCheckpoint[i - back - 1])
            return ", " + std::to_string(back) + " frames after reaching it";
    }
    return "";
}

// The share of steady frames (no checkpoint reached in them or shortly before) that allocate,
// and how much.
void ReportAllocations(const RunResult& r, int run, int listFrames) {
    uint64_t steadyAllocs = 0, checkpointAllocs = 0, most = 0;
    size_t steady = 0, steadyAllocating = 0, checkpoints = 0;
    std::vector<size_t> allocating;
    for (size_t i = 0; i < r.frameAllocs.size(); ++i) {
        const bool reached = NearCheckpoint(r, i);
        if (reached) {
            ++checkpoints;
            checkpointAllocs += r.frameAllocs[i];
            continue;
        }
        ++steady;
        steadyAllocs += r.frameAllocs[i];
        if (r.frameAllocs[i] > 0) {
            ++steadyAllocating;
            most = std::max(most, r.frameAllocs[i]);
            allocating.push_back(i);
        }
    }
    std::printf(
        "run %d allocations: %.3f per steady frame (%zu of %zu steady frames allocate, at most %llu); "
        "%.1f per checkpoint frame (%zu frames, the start, each checkpoint and the finish, with the %zu "
        "after each)\n",
        run, steady ? static_cast<double>(steadyAllocs) / static_cast<double>(steady) : 0.0, steadyAllocating,
        steady, static_cast<unsigned long long>(most),
        checkpoints ? static_cast<double>(checkpointAllocs) / static_cast<double>(checkpoints) : 0.0,
        checkpoints, CHECKPOINT_FRAMES);
    for (size_t k = 0; k < allocating.size() && k < static_cast<size_t>(listFrames); ++k)
        std::printf("  allocating frame %zu: %llu allocations at checkpoint %d\n", allocating[k],
                    static_cast<unsigned long long>(r.frameAllocs[allocating[k]]),
                    r.frameCheckpoint[allocating[k]]);
}

// The goals over every measured frame of every run, the cold one included.
void ReportAllRuns(const std::string& scene, const std::vector<RunResult>& results) {
    std::vector<double> all, steady, checkpoint, cpu;
    size_t overTwo = 0, cpuOverTwo = 0;
    for (const RunResult& r : results) {
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        cpu.insert(cpu.end(), r.frameCpuMs.begin(), r.frameCpuMs.end());
        for (double ms : r.frameMs) overTwo += ms > 2.0;
        for (double ms : r.frameCpuMs) cpuOverTwo += ms > 2.0;
        for (size_t i = 0; i < r.frameMs.size(); ++i)
            (NearCheckpoint(r, i) ? checkpoint : steady).push_back(r.frameMs[i]);
    }
    if (all.empty()) return;
    const double median = Percentile(all, 0.5), p99 = Percentile(all, 0.99), most = Percentile(all, 1.0);
    std::printf(
        "%s, all %zu runs, cold included: median %.4f ms (%.2f%%; goal < 0.5%%), p99 %.4f ms (%.2f%%; goal < "
        "1%%), "
        "max %.3f ms (goal <= 2 ms), %zu frames over 2 ms\n",
        scene.c_str(), results.size(), median, 100 * median / FRAME_BUDGET_MS, p99,
        100 * p99 / FRAME_BUDGET_MS, most, overTwo);
    std::printf(
        "  steady frames: median %.4f ms, p99 %.4f ms, max %.3f ms; checkpoint frames (%zu): median %.4f ms, "
        "p99 %.4f ms, max %.3f ms\n",
        Percentile(steady, 0.5), Percentile(steady, 0.99), Percentile(steady, 1.0), checkpoint.size(),
        Percentile(checkpoint, 0.5), Percentile(checkpoint, 0.99), Percentile(checkpoint, 1.0));
    // The same frames in the main thread's CPU time: on a loaded machine the wall time above
    // also holds the time the thread waited for a core.
    const double cpuP99 = Percentile(cpu, 0.99);
    std::printf(
        "  main-thread CPU: median %.4f ms, p99 %.4f ms (%.2f%%), max %.3f ms, %zu frames over 2 ms\n",
        Percentile(cpu, 0.5), cpuP99, 100 * cpuP99 / FRAME_BUDGET_MS, Percentile(cpu, 1.0), cpuOverTwo);
}

// --no-fsync: the saves' fsyncs return at once, as a save written on another thread would look
// to the frame. Every other caller in the program gets the real call.
bool skipFsync = false;

struct Spread {
    double lo = 0, hi = 0;
};

Spread SpreadOf(const std::vector<double>& v) {
    if (v.empty()) return {};
    return {*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

// The steal scene standing in the player's room: frame costs, the navigation's share, and the
// live objects and memory at the first and the last minute.
int StealRuns(const std::string& scene, float seconds, int runs) {
    std::vector<double> medians, p99s, navShares;
    int rivalsSeen = 0;
    for (int run = 0; run < runs; ++run) {
        StealSample first, last;
        RunResult r = PlaySteal(scene, seconds, first, last);
        if (r.frameMs.empty()) {
            // The scene did not start (it failed to load): there is nothing to report.
            std::fprintf(stderr, "level_bench: %s never became playable\n", scene.c_str());
            return 1;
        }
        medians.push_back(Percentile(r.frameMs, 0.5));
        p99s.push_back(Percentile(r.frameMs, 0.99));
        double navTotal = 0, frameTotal = 0;
        for (double v : r.navMs) navTotal += v;
        for (double v : r.frameMs) frameTotal += v;
        navShares.push_back(frameTotal > 0 ? 100 * navTotal / frameTotal : 0.0);
        rivalsSeen = r.mostRunners;
        std::printf(
            "run %d: %d rivals; navigation step median %.4f ms, p99 %.4f ms, %.1f%% of the frame time\n",
            run + 1, r.mostRunners, Percentile(r.navMs, 0.5), Percentile(r.navMs, 0.99), navShares.back());
        std::printf(
            "run %d: %zu frames; median %.4f ms, p90 %.4f ms, p99 %.4f ms, max %.3f ms; monsters %d, labels "
            "%d; "
            "live objects %zu at minute 1, %zu at the end; resident %ld KB at minute 1, %ld KB at the end\n",
            run + 1, r.frameMs.size(), medians.back(), Percentile(r.frameMs, 0.9), p99s.back(),
            Percentile(r.frameMs, 1.0), last.monsters, last.labels, first.objects, last.objects,
            first.residentKb, last.residentKb);
    }
    const double median = Percentile(medians, 0.5), p99 = Percentile(p99s, 0.5);
    // Rivals walking the mesh may take twice the share of the player alone.
    const bool rivals = SmMap::rivalCount != 0;
    const Spread medianSpread = SpreadOf(medians), p99Spread = SpreadOf(p99s),
                 navSpread = SpreadOf(navShares);
    std::printf(
        "%s, %d rivals, %d runs: median frame %.4f ms (%.2f%% of 16.67 ms; goal < %d%%; runs %.4f..%.4f), "
        "p99 %.4f ms (%.2f%%; goal < %d%%; runs %.4f..%.4f), navigation %.1f%% of the frame time (runs "
        "%.1f..%.1f)\n",
        scene.c_str(), rivalsSeen, runs, median, 100 * median / FRAME_BUDGET_MS, rivals ? 2 : 1,
        medianSpread.lo, medianSpread.hi, p99, 100 * p99 / FRAME_BUDGET_MS, rivals ? 4 : 2, p99Spread.lo,
        p99Spread.hi, Percentile(navShares, 0.5), navSpread.lo, navSpread.hi);
    return 0;
}

// Every run starts the level from its first checkpoint.
RunResult FreshRun(const std::string& scene, float seconds, bool rendered) {
    UserData::Delete();
    UserData::ResetCache();
    return PlayOnce(scene, seconds, rendered);
}

// The slices of a frame that took at least 0.02 ms, slowest first.
std::string SliceText(const engine::FrameSliceTimes& t) {
    std::vector<std::pair<double, engine::FrameSlice>> parts;
    for (size_t s = 0; s < t.ms.size(); ++s) parts.emplace_back(t.ms[s], static_cast<engine::FrameSlice>(s));
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    double total = 0;
    for (double ms : t.ms) total += ms;
    char head[32];
    std::snprintf(head, sizeof head, " cpu %.3f:", total);
    std::string out = head;
    for (const auto& [ms, slice] : parts) {
        if (ms < 0.02) break;
        char text[64];
        std::snprintf(text, sizeof text, " %s %.3f", engine::FrameSliceName(slice), ms);
        out += text;
    }
    if (t.fixedSteps != 1) out += " (" + std::to_string(t.fixedSteps) + " steps)";
    return out;
}

// Frame indices, slowest first by `ms`.
std::vector<size_t> SlowestFirst(const std::vector<double>& ms) {
    std::vector<size_t> order(ms.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ms[a] > ms[b]; });
    return order;
}

void PrintFrame(const RunResult& r, size_t i, const char* label, double ms) {
    std::printf("  %s frame %zu: %.3f ms at checkpoint %d%s", label, i, ms, r.frameCheckpoint[i],
                FramesSinceCheckpoint(r, i).c_str());
    if (r.runnerChange[i] != 0) std::printf(", runners %+d", r.runnerChange[i]);
    if (i < r.slices.size()) std::printf(";%s", SliceText(r.slices[i]).c_str());
    std::printf("\n");
}

void PrintSlowest(const RunResult& r, int slowest) {
    // Where the time goes: the slowest frames, with the frame index and the checkpoint.
    const std::vector<size_t> order = SlowestFirst(r.frameMs);
    const size_t listed = std::min(order.size(), static_cast<size_t>(slowest));
    for (size_t k = 0; k < listed; ++k) PrintFrame(r, order[k], "slow", r.frameMs[order[k]]);
    if (r.slices.empty()) return;
    // With the parts timed, also the frames slowest in the main thread's CPU time: the waits
    // of a loaded machine, which dominate the wall times above, do not reorder these.
    const std::vector<size_t> cpuOrder = SlowestFirst(r.frameCpuMs);
    for (size_t k = 0; k < listed; ++k) PrintFrame(r, cpuOrder[k], "cpu-slow", r.frameCpuMs[cpuOrder[k]]);
    // What the slowest hundredth of the frames (in CPU time) spend their time on, slice by slice.
    const size_t tail = std::max<size_t>(1, cpuOrder.size() / 100);
    engine::FrameSliceTimes sum;
    sum.fixedSteps = 1;
    int spawning = 0;
    for (size_t k = 0; k < tail && k < cpuOrder.size(); ++k) {
        for (size_t s = 0; s < sum.ms.size(); ++s)
            sum.ms[s] += r.slices[cpuOrder[k]].ms[s] / static_cast<double>(tail);
        if (r.runnerChange[cpuOrder[k]] > 0) ++spawning;
    }
    std::printf("  slowest %zu frames in CPU time (1%%), %d of them gaining runners, on average:%s\n", tail,
                spawning, SliceText(sum).c_str());
    // The frames that reach a checkpoint and the ones after it that still do its work, by how
    // far after it they fall: what each of them spends on average, and the slowest of each.
    for (size_t back = 0; back <= CHECKPOINT_FRAMES; ++back) {
        engine::FrameSliceTimes mean;
        mean.fixedSteps = 1;
        std::vector<double> cpu;
        for (size_t i = back + 1; i < r.frameCpuMs.size() && i < r.slices.size(); ++i) {
            if (r.frameCheckpoint[i - back] == r.frameCheckpoint[i - back - 1]) continue;
            cpu.push_back(r.frameCpuMs[i]);
            for (size_t s = 0; s < mean.ms.size(); ++s) mean.ms[s] += r.slices[i].ms[s];
        }
        if (cpu.empty()) continue;
        for (double& ms : mean.ms) ms /= static_cast<double>(cpu.size());
        std::printf("  checkpoint frames +%zu (%zu): CPU median %.3f ms, max %.3f ms; on average:%s\n", back,
                    cpu.size(), Percentile(cpu, 0.5), Percentile(cpu, 1.0), SliceText(mean).c_str());
    }
}

// Heap allocations per measured frame, where the program counts them; "n/a" otherwise.
std::string AllocationsPerFrame(const RunResult& r) {
    if (r.allocationsPerFrame < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", r.allocationsPerFrame);
    return text;
}

// The first run pays for everything done once (files read, meshes and shaders made, caches
// filled): it is reported on its own, the warm runs after it together.
void HeadlessRuns(const std::string& scene, float seconds, int runs, int slowest, int runners,
                  Clock::time_point programStart) {
    std::vector<double> medians, p90s, p99s, maxima;
    double coldMax = 0;
    int mostRunners = 0;
    std::vector<RunResult> results;
    for (int run = 0; run < runs; ++run) {
        RunResult r = FreshRun(scene, seconds, false);
        if (!r.frameAllocs.empty()) {
            uint64_t total = 0;
            for (uint64_t n : r.frameAllocs) total += n;
            r.allocationsPerFrame = static_cast<double>(total) / static_cast<double>(r.frameAllocs.size());
        }
        if (run == 0) {
            double sinceStart =
                std::chrono::duration<double, std::milli>(r.playableAt - programStart).count();
            std::printf(
                "first run: playable %.1f ms after the load request, %.1f ms after the program started\n",
                r.playableAfterMs, sinceStart);
        }
        if (slowest > 0) PrintSlowest(r, slowest);
        mostRunners = std::max(mostRunners, r.mostRunners);
        const double median = Percentile(r.frameMs, 0.5), p90 = Percentile(r.frameMs, 0.9),
                     p99 = Percentile(r.frameMs, 0.99), max = Percentile(r.frameMs, 1.0);
        const bool cold = run == 0;
        if (cold) coldMax = max;
        // With one run only, the cold run stands for the level.
        if (!cold || runs == 1) {
            medians.push_back(median);
            p90s.push_back(p90);
            p99s.push_back(p99);
            maxima.push_back(max);
        }
        std::printf(
            "%s run %d: %zu frames, checkpoint %d, %s; median %.4f ms, p90 %.4f ms, p99 %.4f ms, max %.3f "
            "ms; "
            "runners %.1f on average, %d at most; allocations/frame %s\n",
            cold ? "cold" : "warm", run + 1, r.frameMs.size(), r.checkpointsReached,
            r.finished ? "finished" : "not finished", median, p90, p99, max,
            r.frameMs.empty() ? 0.0 : r.runnerFrames / static_cast<double>(r.frameMs.size()), r.mostRunners,
            AllocationsPerFrame(r).c_str());
        ReportAllocations(r, run + 1, slowest);
        results.push_back(std::move(r));
    }
    ReportAllRuns(scene, results);
    const Spread m = SpreadOf(medians), p = SpreadOf(p99s), x = SpreadOf(maxima);
    const double median = Percentile(medians, 0.5), p99 = Percentile(p99s, 0.5);
    // The player alone has the tighter goals; a crowd of runners may take twice the share.
    const bool crowd = mostRunners > 0;
    const std::string who = !crowd        ? "player alone"
                            : runners > 0 ? "with " + std::to_string(runners) + " runners"
                                          : "with its own runners";
    const int warm = runs > 1 ? runs - 1 : 1;
    const char* which = runs > 1 ? "warm" : "cold";
    std::printf(
        "%s, %s, %d %s runs: median frame %.4f ms (%.2f%% of 16.67 ms, runs %.4f..%.4f; goal < %d%%)\n",
        scene.c_str(), who.c_str(), warm, which, median, 100 * median / FRAME_BUDGET_MS, m.lo, m.hi,
        crowd ? 2 : 1);
    std::printf("%s: p99 frame %.4f ms (%.2f%% of 16.67 ms, runs %.4f..%.4f; goal < %d%%)\n", scene.c_str(),
                p99, 100 * p99 / FRAME_BUDGET_MS, p.lo, p.hi, crowd ? 4 : 2);
    std::printf("%s: slowest frame %.3f ms in the cold run, %.3f..%.3f ms in the %s runs\n", scene.c_str(),
                coldMax, x.lo, x.hi, which);
}

// The same play drawn offscreen every frame. "Ours" is the frame's main-thread CPU less the
// time inside GL calls: what the engine and the game spend, whatever the driver costs.
// The K drawn frames with the most main-thread CPU of our own, with their parts, and what the
// costliest hundredth of the drawn frames spend on average.
void PrintCostliestDrawn(const RunResult& r, const std::vector<size_t>& drawnFrames, int slowest) {
    auto ours = [&](size_t i) { return r.rendered[i].cpuMs - r.rendered[i].driverMs; };
    std::vector<size_t> order = drawnFrames;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ours(a) > ours(b); });
    for (size_t k = 0; k < order.size() && k < static_cast<size_t>(slowest); ++k) {
        const size_t i = order[k];
        const RenderedFrame& f = r.rendered[i];
        std::printf("  costly frame %zu: ours %.3f ms (renderer %.3f, driver %.3f) at checkpoint %d", i,
                    ours(i), f.rendererMs, f.driverMs, r.frameCheckpoint[i]);
        if (i < r.slices.size()) std::printf(";%s", SliceText(r.slices[i]).c_str());
        std::printf("\n");
    }
    if (r.slices.empty() || order.empty()) return;
    const size_t tail = std::max<size_t>(1, order.size() / 100);
    engine::FrameSliceTimes sum;
    sum.fixedSteps = 1;
    double renderer = 0, driver = 0;
    for (size_t k = 0; k < tail; ++k) {
        for (size_t s = 0; s < sum.ms.size(); ++s)
            sum.ms[s] += r.slices[order[k]].ms[s] / static_cast<double>(tail);
        renderer += r.rendered[order[k]].rendererMs / static_cast<double>(tail);
        driver += r.rendered[order[k]].driverMs / static_cast<double>(tail);
    }
    std::printf("  costliest %zu drawn frames (1%%) on average: renderer %.3f ms, driver %.3f ms;%s\n", tail,
                renderer, driver, SliceText(sum).c_str());
}

bool RenderedRuns(const std::string& scene, float seconds, int runs, int width, int height, bool gles,
                  int slowest) {
    engine::Window window;
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.gles = gles;
    std::string error;
    if (!window.Open(options, error) || !engine::RenderSystem::InitGpu(window)) {
        std::fprintf(stderr, "level_bench: no offscreen %s context for the rendered runs: %s\n",
                     gles ? "OpenGL ES 3.0" : "OpenGL 3.3", error.c_str());
        return false;
    }
    // One frame in `drawEvery` is drawn (the rest only played), so a long course can be sampled.
    engine::RenderSystem::SetOnDemand(drawEvery > 1);
    std::vector<double> medians, oursMedians, oursP99s, oursMaxima;
    int mostDraws = 0, mostTriangles = 0;
    for (int run = 0; run < runs; ++run) {
        RunResult r = FreshRun(scene, seconds, true);
        if (run == 0) {
            // After the first run: the level's start-up chooses the quality.
            const engine::Value info = engine::RenderSystem::Describe();
            std::printf(
                "rendered at %dx%d through %s, quality %lld (msaa %lld, shadow map %lld, draw distance %.0f "
                "m)\n",
                width, height, info["api"].AsString().c_str(),
                static_cast<long long>(info["quality"].AsInteger()),
                static_cast<long long>(info["msaa"].AsInteger()),
                static_cast<long long>(info["shadow_map"].AsInteger()), info["draw_distance"].AsDouble());
        }
        std::vector<double> wall, ours, driver, renderer, process;
        std::vector<size_t> drawnFrames;
        int draws = 0, triangles = 0, changes = 0;
        for (size_t i = 0; i < r.rendered.size(); ++i) {
            const RenderedFrame& f = r.rendered[i];
            if (!f.drawn) continue;
            drawnFrames.push_back(i);
            wall.push_back(r.frameMs[i]);
            ours.push_back(f.cpuMs - f.driverMs);
            driver.push_back(f.driverMs);
            renderer.push_back(f.rendererMs);
            process.push_back(f.processMs);
            draws = std::max(draws, f.drawCalls);
            triangles = std::max(triangles, f.triangles);
            changes = std::max(changes, f.stateChanges);
        }
        mostDraws = std::max(mostDraws, draws);
        mostTriangles = std::max(mostTriangles, triangles);
        const bool cold = run == 0;
        if (!cold || runs == 1) {
            medians.push_back(Percentile(wall, 0.5));
            oursMedians.push_back(Percentile(ours, 0.5));
            oursP99s.push_back(Percentile(ours, 0.99));
            oursMaxima.push_back(Percentile(ours, 1.0));
        }
        std::printf(
            "rendered %s run %d: %zu frames drawn, checkpoint %d, %s; frame median %.2f ms, p99 %.2f ms, max "
            "%.2f "
            "ms; "
            "main-thread CPU ours median %.3f ms, p99 %.3f ms, max %.3f ms (the renderer's median %.3f ms), "
            "in the "
            "driver median %.2f ms; all threads' CPU median %.1f ms; at most %d draw calls, %d triangles, %d "
            "state "
            "changes; allocations/frame %s\n",
            cold ? "cold" : "warm", run + 1, wall.size(), r.checkpointsReached,
            r.finished ? "finished" : "not finished", Percentile(wall, 0.5), Percentile(wall, 0.99),
            Percentile(wall, 1.0), Percentile(ours, 0.5), Percentile(ours, 0.99), Percentile(ours, 1.0),
            Percentile(renderer, 0.5), Percentile(driver, 0.5), Percentile(process, 0.5), draws, triangles,
            changes, AllocationsPerFrame(r).c_str());
        if (slowest > 0) PrintCostliestDrawn(r, drawnFrames, slowest);
    }
    const Spread m = SpreadOf(medians), o = SpreadOf(oursMedians), p = SpreadOf(oursP99s),
                 x = SpreadOf(oursMaxima);
    const char* which = runs > 1 ? "warm" : "cold";
    std::printf(
        "%s rendered, %d %s runs: frame median %.2f ms (runs %.2f..%.2f); main-thread CPU ours median "
        "%.3f ms (runs %.3f..%.3f), p99 %.3f ms (runs %.3f..%.3f), max %.3f..%.3f ms (goal < 2 ms)\n",
        scene.c_str(), runs > 1 ? runs - 1 : 1, which, Percentile(medians, 0.5), m.lo, m.hi,
        Percentile(oursMedians, 0.5), o.lo, o.hi, Percentile(oursP99s, 0.5), p.lo, p.hi, x.lo, x.hi);
    std::printf(
        "%s rendered: at most %d draw calls (goal <= 150) and %d triangles (goal <= 250000) in any frame\n",
        scene.c_str(), mostDraws, mostTriangles);
    engine::RenderSystem::Shutdown();
    window.Close();
    return true;
}

}  // namespace

extern "C" int fsync(int fd) {
    if (skipFsync) return 0;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int main(int argc, char** argv) {
    const Clock::time_point programStart = Clock::now();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    std::string scene = "CourseWorld";
    float seconds = 360;
    int runs = 3;
    int slowest = 0;
    int runners = -1;  // the level's own number
    int renderedRuns = 3;
    float renderedSeconds = -1;  // as long as the headless runs
    int width = 1280, height = 720;
    bool gles = false;
    std::string quality;
    std::vector<std::pair<std::string, std::string>> extraSettings;
    for (int i = 1; i < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--gles") {
            gles = true;
            --i;  // a switch: no value
            continue;
        }
        if (i + 1 >= argc) break;
        if (flag == "--scene")
            scene = argv[i + 1];
        else if (flag == "--seconds")
            seconds = std::strtof(argv[i + 1], nullptr);
        else if (flag == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (flag == "--slowest")
            slowest = std::atoi(argv[i + 1]);
        else if (flag == "--runners")
            runners = std::atoi(argv[i + 1]);
        else if (flag == "--slices")
            timeSlices = std::atoi(argv[i + 1]) != 0;
        else if (flag == "--no-fsync")
            skipFsync = std::atoi(argv[i + 1]) != 0;
        else if (flag == "--rivals")
            SmMap::rivalCount = std::atoi(argv[i + 1]);
        else if (flag == "--rendered-runs")
            renderedRuns = std::atoi(argv[i + 1]);
        else if (flag == "--rendered-seconds")
            renderedSeconds = std::strtof(argv[i + 1], nullptr);
        else if (flag == "--draw-every")
            drawEvery = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--quality")
            quality = argv[i + 1];
        else if (flag == "--set" && std::string(argv[i + 1]).find('=') != std::string::npos) {
            std::string kv = argv[i + 1];
            extraSettings.emplace_back(kv.substr(0, kv.find('=')), kv.substr(kv.find('=') + 1));
        } else if (flag == "--width")
            width = std::atoi(argv[i + 1]);
        else if (flag == "--height")
            height = std::atoi(argv[i + 1]);
    }
    if (renderedSeconds < 0) renderedSeconds = seconds;

    // A folder of this run's own: two benchmarks at once must not save into each other's files.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("hopscape-level-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::LaunchOptions options;
    options.headless = true;
    // The autopilot plays parkour levels; the steal scene is measured standing in the player's room.
    options.autopilot = !IsStealScene(scene);
    options.dataDir = data.string();
    options.width = width;
    options.height = height;
    if (!quality.empty()) options.settings.emplace_back("render.quality", quality);
    options.settings.insert(options.settings.end(), extraSettings.begin(), extraSettings.end());
    engine::Application::Configure(options);
    RegisterAllTypes();
    InstallGameShell();
    if (runners >= 0) {
        // The level's own number decides whether it has runners at all; the crowd is set here.
        GameManager::startRunners = [runners](GameManager& level) {
            level.maxAINumber = runners;
            RunnerSpawner::StartRunners(level);
        };
    }
    if (std::string error; !engine::InstallBuildList(error)) {
        std::fprintf(stderr, "level_bench: %s\n", error.c_str());
        return 1;
    }
    if (scene == STEAL_BENCH_SCENE && engine::SceneManager::GetBuildIndexByName(scene) < 0) {
        // The benchmark's own steal scene is not one the player can reach: it joins this
        // program's list only.
        std::vector<std::string> errors;
        const auto library = engine::ContentLibrary::Default();
        std::vector<std::string> names = engine::ReadBuildList(*library, errors);
        names.push_back(scene);
        engine::SceneManager::SetBuildList(engine::SceneEntriesFor(library, names));
    }
    if (engine::SceneManager::GetBuildIndexByName(scene) < 0) {
        std::fprintf(stderr, "level_bench: no scene '%s' in the build list\n", scene.c_str());
        return 2;
    }
    if (int code = engine::Application::StartServices(options); code != 0) return code;

    if (IsStealScene(scene)) {
        const int code = StealRuns(scene, seconds, runs);
        engine::Application::StopServices();
        return code;
    }
    if (runs > 0) HeadlessRuns(scene, seconds, runs, slowest, runners, programStart);
    if (renderedRuns > 0 &&
        !RenderedRuns(scene, renderedSeconds, renderedRuns, width, height, gles, slowest)) {
        engine::Application::StopServices();
        return 3;
    }
    engine::Application::StopServices();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return 0;
}
