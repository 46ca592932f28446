// Application::RunWindowed: the frame loop with a renderer, in a window or offscreen.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/automation/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a debugger stop, a dragged window) counts as this long,
// so the game does not leap ahead.
constexpr float MAX_FRAME_SECONDS = 0.1f;

bool LimitReached(const LaunchOptions& options, int frame) {
    if (options.frames >= 0 && frame >= options.frames) return true;
    return options.seconds >= 0 && Time::TimeAsDouble() >= options.seconds;
}

// Whether the frame about to run is the last one the limits allow (fixed frame time only).
bool NextIsLast(const LaunchOptions& options, int frame) {
    if (options.frames >= 0 && frame + 1 >= options.frames) return true;
    return options.seconds >= 0 &&
           Time::TimeAsDouble() + options.fixedDt * std::max(0.0f, Time::TimeScale()) >= options.seconds;
}

// Desktop OpenGL unless --gles or the setting render.api ("gl" or "gles") asks for ES.
bool WantsGles(const LaunchOptions& options) {
    if (options.gles) return true;
    const std::string api = Settings::GetString("render.api", "gl");
    if (api == "gles") return true;
    if (api != "gl")
        Log::Warning("Unknown render.api '" + api + "' (gl or gles): drawing with desktop OpenGL");
    return false;
}

WindowOptions WindowOptionsFor(const LaunchOptions& options) {
    WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.offscreen = options.headless;
    w.gles = WantsGles(options);
    // The command line's size beats the remembered one; the defaults do not.
    LaunchOptions defaults;
    w.sizeIsExplicit = options.width != defaults.width || options.height != defaults.height;
    return w;
}

// What a player saw of a windowed run: the time between one shown frame and the next.
class FrameTimes {
public:
    // Called after each frame; `shown` when it reached the screen.
    void FrameDone(bool shown, int frame) {
        if (!shown) return;
        const Clock::time_point now = Clock::now();
        if (frames_ == 0) {
            // Written after the swap, so a watcher knows the picture is on the screen.
            EventLog::Write("first_frame_shown",
                            {{"frame", frame}, {"scene", SceneManager::GetActiveScene().Name()}});
            first_ = now;
        } else {
            intervalsMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        }
        last_ = now;
        ++frames_;
        const RenderStats& stats = RenderSystem::Stats();
        maxDrawCalls_ = std::max(maxDrawCalls_, stats.drawCalls);
        maxTriangles_ = std::max(maxTriangles_, stats.triangles);
    }
    // The run's frame rate and frame-time percentiles, as one event.
    void Report() {
        if (intervalsMs_.empty()) return;
        std::vector<double> sorted = intervalsMs_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double p) {
            return sorted[std::min(sorted.size() - 1,
                                   static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5))];
        };
        const double seconds = std::chrono::duration<double>(last_ - first_).count();
        EventLog::Write("frame_stats",
                        {{"frames", frames_},
                         {"seconds", seconds},
                         {"fps", seconds > 0 ? static_cast<double>(frames_ - 1) / seconds : 0.0},
                         {"median_ms", at(0.5)},
                         {"p90_ms", at(0.9)},
                         {"p99_ms", at(0.99)},
                         {"max_ms", sorted.back()},
                         {"max_draw_calls", maxDrawCalls_},
                         {"max_triangles", maxTriangles_}});
    }

private:
    int frames_ = 0;
    Clock::time_point first_, last_;
    std::vector<double> intervalsMs_;
    int maxDrawCalls_ = 0, maxTriangles_ = 0;
};

}  // namespace

int Application::RunWindowed(const LaunchOptions& options, const std::function<void()>& boot,
                             const std::string& screenshotPath) {
    Window window;
    std::string error;
    if (!window.Open(WindowOptionsFor(options), error)) {
        Log::Warning("No window (" + error + "): running headless without rendering");
        int code = RunHeadless(options, boot);
        if (!screenshotPath.empty()) {
            Log::Error("Screenshot not written (no OpenGL context on this machine): " + screenshotPath);
            return 1;
        }
        return code;
    }
    if (!RenderSystem::InitGpu(window)) {
        window.Close();
        int code = RunHeadless(options, boot);
        return screenshotPath.empty() ? code : 1;
    }
    bool offscreen = window.IsOffscreen();
    RenderSystem::SetOnDemand(offscreen);
    window.SetEventSink([](const InputEvent& e) { Input::Inject(e); });

    // Headless runs without a limit would never end: a screenshot run shows one second, a
    // script run ends with its script.
    LaunchOptions limits = options;
    if (offscreen && !limits.script && limits.frames < 0 && limits.seconds < 0) limits.seconds = 1;

    if (boot) boot();
    int frame = 0;
    bool lastDrawn = false;
    FrameTimes frameTimes;
    auto previous = Clock::now();
    while (!IsQuitRequested() && !LimitReached(limits, frame)) {
        if (!window.PollEvents()) break;
        float dt = limits.fixedDt;
        if (offscreen) {
            if (NextIsLast(limits, frame)) RenderSystem::RequestFrame();
        } else {
            auto now = Clock::now();
            float real = std::chrono::duration<float>(now - previous).count();
            previous = now;
            dt = frame == 0 ? 1.0f / std::max(1, Time::TargetFrameRate()) : std::min(real, MAX_FRAME_SECONDS);
        }
        auto frameStart = Clock::now();
        Runtime::I().Frame(dt);
        lastDrawn = RenderSystem::DrewThisFrame();
        if (!offscreen) frameTimes.FrameDone(lastDrawn && RenderSystem::HasGpu(), frame);
        ++frame;
        if (!offscreen && Time::TargetFrameRate() > 0) {
            // Sleep away what is left of the frame's share of a second (vsync may already have).
            auto budget = std::chrono::duration<double>(1.0 / Time::TargetFrameRate());
            auto until = frameStart + std::chrono::duration_cast<Clock::duration>(budget);
            if (Clock::now() < until) std::this_thread::sleep_until(until);
        }
    }
    frameTimes.Report();
    int code = 0;
    if (!screenshotPath.empty()) {
        if (!lastDrawn) {
            // The run ended early (a quit): draw one more frame so the shot shows the end.
            RenderSystem::RequestFrame();
            Runtime::I().Frame(limits.fixedDt);
        }
        if (!Screenshot::Capture(screenshotPath)) code = 1;
    }
    Runtime::I().Quit();
    RenderSystem::Shutdown();
    window.Close();
    Log::Info(std::string(offscreen ? "Offscreen" : "Windowed") + " run ended after " +
              std::to_string(frame) + " frames");
    return code;
}

}  // namespace engine
