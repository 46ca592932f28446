// One parkour level played headless by the autopilot, timed frame by frame: the whole frame
// (input, physics steps, game logic, sequences, tweens, animators) without rendering, which a
// headless run does not do. Reports the median, 90th and 99th percentile frame cost and their
// share of a 16.67 ms frame, over several runs, and the time from the start of the program to
// the first frame on which the level runs with its player.
//
//   level_bench [--scene NAME] [--seconds S] [--runs N] [--slowest K] [--runners N] [--no-fsync 1]
//   level_bench --scene StealWorld [--seconds S] [--runs N] [--rivals N]
//   (the steal scene: 16 labelled monsters in the player's room, 14 more in a room nobody owns
//   when there is one, the rivals' stock and the catwalk's; also reports the live objects,
//   labels and resident memory at the first and the last minute, which must not grow, and the
//   navigation agents' share of the frame. --rivals makes N rivals, at most one per room
//   besides the player's, instead of the map's own draw)
//   (defaults: CourseWorld, 360 s, 3 runs; --slowest lists each run's K slowest frames;
//   --runners keeps N runners in the level instead of the level's own number; 0 plays the
//   player alone; --no-fsync 1 makes the profile saves' fsyncs return at once, standing in for
//   a save written off the main thread)
//
// The first run is the cold one (templates, meshes and caches loaded for the first time); it
// is reported on its own and counted in the goals. Heap allocations are counted per frame on
// the main thread (alloc_counter.cpp replaces operator new); a steady frame is one in which
// the player reached no checkpoint in the last five frames (when the profile is saved).
//
// The windowed figures (peak memory, start-up with a window) come from bench/level_window.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "alloc_counter.h"
#include "engine/app/Application.h"
#include "engine/assets/BuildList.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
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

struct RunResult {
    std::vector<double> frameMs;        // frames after the level became playable
    std::vector<int> frameCheckpoint;   // the player's checkpoint in each of those frames
    std::vector<uint64_t> frameAllocs;  // heap allocations on the main thread in each of them
    double playableAfterMs = -1;        // from the level load request
    Clock::time_point playableAt;
    int checkpointsReached = 0;
    bool finished = false;
    double runnerFrames = 0;  // runners alive, summed over the measured frames
    int mostRunners = 0;
    std::vector<double> navMs;  // the navigation agents' step in each measured frame
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

RunResult PlayOnce(const std::string& scene, float seconds) {
    RunResult result;
    engine::Runtime::I().ClearQuitRequest();
    const Clock::time_point loadAt = Clock::now();
    engine::SceneManager::LoadScene(scene);
    const int maxFrames = static_cast<int>(seconds * 60);
    bool wasRunning = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        const uint64_t allocsBefore = bench::ThreadAllocations();
        const Clock::time_point start = Clock::now();
        engine::Runtime::I().Frame(1.0f / 60.0f);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const uint64_t allocs = bench::ThreadAllocations() - allocsBefore;
        GameManager* level = GameManager::I();
        const bool running = level && level->IsRunning() && level->Player();
        if (running && result.playableAfterMs < 0) {
            result.playableAt = Clock::now();
            result.playableAfterMs =
                std::chrono::duration<double, std::milli>(result.playableAt - loadAt).count();
        }
        if (wasRunning) {
            result.frameMs.push_back(ms);
            result.frameCheckpoint.push_back(level ? level->CurrCheckpointIdx() : -1);
            result.frameAllocs.push_back(allocs);
            int runners = level ? level->AICount() : 0;
            result.runnerFrames += runners;
            result.mostRunners = std::max(result.mostRunners, runners);
        }
        if (level) result.checkpointsReached = level->CurrCheckpointIdx();
        if (wasRunning && level && !level->IsRunning()) {
            result.finished = true;
            break;
        }
        wasRunning = running;
    }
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

// Frames after reaching a checkpoint that still do its work.
constexpr size_t CHECKPOINT_FRAMES = 4;

// Whether frame i reached a checkpoint or is one of the frames after it that still do its
// work (tweens refreshed, the profile saved, the HUD, fireworks).
bool NearCheckpoint(const RunResult& r, size_t i) {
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
        "%.1f per checkpoint frame (%zu frames, each checkpoint and the %zu after it)\n",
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
    std::vector<double> all, steady, checkpoint;
    size_t overTwo = 0;
    for (const RunResult& r : results) {
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        for (double ms : r.frameMs) overTwo += ms > 2.0;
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
}

// --no-fsync: the saves' fsyncs return at once, as a save written on another thread would look
// to the frame. Every other caller in the program gets the real call.
bool skipFsync = false;

}  // namespace

extern "C" int fsync(int fd) {
    if (skipFsync) return 0;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int main(int argc, char** argv) {
    const Clock::time_point programStart = Clock::now();
    std::string scene = "CourseWorld";
    float seconds = 360;
    int runs = 3;
    int slowest = 0;
    int runners = -1;  // the level's own number
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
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
        else if (flag == "--no-fsync")
            skipFsync = std::atoi(argv[i + 1]) != 0;
        else if (flag == "--rivals")
            SmMap::rivalCount = std::atoi(argv[i + 1]);
    }

    std::filesystem::path data = std::filesystem::temp_directory_path() / "hopscape-level-bench";
    std::filesystem::remove_all(data);
    engine::LaunchOptions options;
    options.headless = true;
    // The autopilot plays parkour levels; the steal scene is measured standing in the player's room.
    options.autopilot = scene != "StealWorld";
    options.dataDir = data.string();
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
    if (engine::SceneManager::GetBuildIndexByName(scene) < 0) {
        std::fprintf(stderr, "level_bench: no scene '%s' in the build list\n", scene.c_str());
        return 2;
    }
    if (int code = engine::Application::StartServices(options); code != 0) return code;

    std::vector<double> medians, p90s, p99s;
    std::vector<RunResult> results;
    int mostRunners = 0;
    const bool steal = scene == "StealWorld";
    if (steal) {
        for (int run = 0; run < runs; ++run) {
            StealSample first, last;
            RunResult r = PlaySteal(scene, seconds, first, last);
            if (r.frameMs.empty()) {
                // The scene did not start (it failed to load): there is nothing to report.
                std::fprintf(stderr, "level_bench: %s never became playable\n", scene.c_str());
                engine::Application::StopServices();
                return 1;
            }
            medians.push_back(Percentile(r.frameMs, 0.5));
            p99s.push_back(Percentile(r.frameMs, 0.99));
            double navTotal = 0, frameTotal = 0;
            for (double v : r.navMs) navTotal += v;
            for (double v : r.frameMs) frameTotal += v;
            std::printf(
                "run %d: %d rivals; navigation step median %.4f ms, p99 %.4f ms, %.1f%% of the frame time\n",
                run + 1, r.mostRunners, Percentile(r.navMs, 0.5), Percentile(r.navMs, 0.99),
                frameTotal > 0 ? 100 * navTotal / frameTotal : 0.0);
            std::printf(
                "run %d: %zu frames; median %.4f ms, p90 %.4f ms, p99 %.4f ms, max %.3f ms; monsters %d, "
                "labels "
                "%d; live objects %zu at minute 1, %zu at the end; resident %ld KB at minute 1, %ld KB at "
                "the "
                "end\n",
                run + 1, r.frameMs.size(), medians.back(), Percentile(r.frameMs, 0.9), p99s.back(),
                Percentile(r.frameMs, 1.0), last.monsters, last.labels, first.objects, last.objects,
                first.residentKb, last.residentKb);
        }
        const double median = Percentile(medians, 0.5), p99 = Percentile(p99s, 0.5);
        // Rivals walking the mesh may take twice the share of the player alone.
        const bool rivals = SmMap::rivalCount != 0;
        std::printf(
            "%s, %d runs: median frame %.4f ms (%.2f%% of 16.67 ms; goal < %d%%), p99 %.4f ms (%.2f%%; goal "
            "< %d%%)\n",
            scene.c_str(), runs, median, 100 * median / FRAME_BUDGET_MS, rivals ? 2 : 1, p99,
            100 * p99 / FRAME_BUDGET_MS, rivals ? 4 : 2);
        engine::Application::StopServices();
        return 0;
    }
    for (int run = 0; run < runs; ++run) {
        // Every run starts the level from its first checkpoint.
        UserData::Delete();
        UserData::ResetCache();
        RunResult r = PlayOnce(scene, seconds);
        if (run == 0) {
            double sinceStart =
                std::chrono::duration<double, std::milli>(r.playableAt - programStart).count();
            std::printf(
                "first run: playable %.1f ms after the load request, %.1f ms after the program started\n",
                r.playableAfterMs, sinceStart);
        }
        if (slowest > 0) {
            // Where the time goes: the slowest frames, with the frame index and the checkpoint.
            std::vector<size_t> order(r.frameMs.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(),
                      [&](size_t a, size_t b) { return r.frameMs[a] > r.frameMs[b]; });
            for (size_t k = 0; k < order.size() && k < static_cast<size_t>(slowest); ++k)
                std::printf("  slow frame %zu: %.3f ms at checkpoint %d%s\n", order[k], r.frameMs[order[k]],
                            r.frameCheckpoint[order[k]], FramesSinceCheckpoint(r, order[k]).c_str());
        }
        mostRunners = std::max(mostRunners, r.mostRunners);
        medians.push_back(Percentile(r.frameMs, 0.5));
        p90s.push_back(Percentile(r.frameMs, 0.9));
        p99s.push_back(Percentile(r.frameMs, 0.99));
        std::printf(
            "run %d%s: %zu frames, checkpoint %d, %s; median %.4f ms, p90 %.4f ms, p99 %.4f ms, max %.3f ms; "
            "runners %.1f on average, %d at most\n",
            run + 1, run == 0 ? " (cold)" : "", r.frameMs.size(), r.checkpointsReached,
            r.finished ? "finished" : "not finished", medians.back(), p90s.back(), p99s.back(),
            Percentile(r.frameMs, 1.0),
            r.frameMs.empty() ? 0.0 : r.runnerFrames / static_cast<double>(r.frameMs.size()), r.mostRunners);
        ReportAllocations(r, run + 1, slowest);
        results.push_back(std::move(r));
    }
    ReportAllRuns(scene, results);
    auto range = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    auto [mLo, mHi] = range(medians);
    auto [pLo, pHi] = range(p99s);
    double median = Percentile(medians, 0.5), p99 = Percentile(p99s, 0.5);
    // The player alone has the tighter goals; a crowd of runners may take twice the share.
    const bool crowd = mostRunners > 0;
    const std::string who = !crowd        ? "player alone"
                            : runners > 0 ? "with " + std::to_string(runners) + " runners"
                                          : "with its own runners";
    std::printf("%s, %s, %d runs: median frame %.4f ms (%.2f%% of 16.67 ms, runs %.4f..%.4f; goal < %d%%)\n",
                scene.c_str(), who.c_str(), runs, median, 100 * median / FRAME_BUDGET_MS, mLo, mHi,
                crowd ? 2 : 1);
    std::printf("%s: p99 frame %.4f ms (%.2f%% of 16.67 ms, runs %.4f..%.4f; goal < %d%%)\n", scene.c_str(),
                p99, 100 * p99 / FRAME_BUDGET_MS, pLo, pHi, crowd ? 4 : 2);
    engine::Application::StopServices();
    return 0;
}
