#include "engine/app/Application.h"

#include "engine/app/SceneNavBaker.h"
#include "engine/audio/SoundManager.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/EventLog.h"
#include "engine/automation/Monkey.h"
#include "engine/console/Console.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderOrder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/seq/SequenceScheduler.h"
#include "engine/ui/FocusNavigator.h"

#include <cstdio>

namespace engine {
namespace {
bool headless = false;

// A world label is hidden behind solid colliders (walls, platforms, characters); zones are not
// solid. The label's own spot is left out, so a label standing on a surface still shows.
bool LabelOccluded(const Vector3& eye, const Vector3& point) {
    Vector3 toLabel = point - eye;
    float distance = toLabel.Magnitude();
    if (distance < 0.2f) return false;
    return Physics::Raycast(eye, toLabel / distance, distance - 0.15f, Physics::DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction::Ignore);
}
}  // namespace

std::vector<std::string> Application::RemappableButtons() {
    std::vector<std::string> names{std::string(JUMP_BUTTON)};
    for (std::string_view ui : {UI_UP, UI_DOWN, UI_LEFT, UI_RIGHT, UI_SUBMIT, UI_CANCEL})
        names.emplace_back(ui);
    return names;
}

void Application::Configure(const LaunchOptions& options) {
    // The console shows what needs attention; --verbose shows the running commentary too. The
    // log file gets every line either way.
    Log::SetConsoleLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    Paths::Configure(options.dataDir);
    Log::AddSink(std::make_shared<FileLogSink>(Paths::StatePath() + "/hopscape.log"));
    Settings::Load();
    for (const auto& [key, value] : options.settings) Settings::Override(key, value);
    // The player's remapped keys; the buttons they name keep them when bound later.
    LoadBindingsFile(Paths::ConfigPath() + "/" + BINDINGS_FILE, RemappableButtons());
    Random::InitState(options.seed);
    Device::SetScreenSize(options.width, options.height);
    headless = options.headless;
}

int Application::RunHeadless(const LaunchOptions& options, const std::function<void()>& boot) {
    headless = true;
    Runtime::I().ClearQuitRequest();
    if (boot) boot();
    int frame = 0;
    while (!Runtime::I().QuitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.seconds >= 0 && Time::TimeAsDouble() >= options.seconds) break;
        Runtime::I().Frame(options.fixedDt);
        ++frame;
    }
    Runtime::I().Quit();
    Log::Info("Headless run ended after " + std::to_string(frame) + " frames");
    return 0;
}

int Application::StartServices(const LaunchOptions& options) {
    if (options.events && !EventLog::Open(*options.events)) return 1;
    AutomationDriver::Install();
    AutomationDriver::SetDumpSection("render", RenderSystem::Describe);
    SceneNavBaker::Install();
    if (options.script) {
        std::string error;
        if (!AutomationDriver::LoadScript(*options.script, error)) {
            std::fprintf(stderr, "hopscape: %s: %s\n", options.script->c_str(), error.c_str());
            return 2;
        }
    }
    if (options.record && !AutomationDriver::StartRecording(*options.record)) return 1;
    AutomationDriver::SetAutopilotWanted(options.autopilot);
    if (options.monkey) Monkey::Start(*options.monkey);
    SoundManager::Init(options.headless);
    Console::Init();  // hidden until the game shows it (cheat mode)
    WorldLabel::occluder = &LabelOccluded;
    return 0;
}

void Application::StopServices() {
    WorldLabel::occluder = nullptr;
    // The scenes go while every facility their components call on still stands, not among
    // the program's statics at exit, whose order of destruction is not ours.
    Runtime::I().Reset();
    AutomationDriver::StopRecording();
    Console::Shutdown();
    HttpClient::Shutdown();
    SoundManager::Shutdown();
    EventLog::Close();
}

int Application::Run(const LaunchOptions& options, const std::function<void()>& boot) {
    if (int code = StartServices(options); code != 0) return code;

    // A script alone decides when a headless run ends: after its last command.
    LaunchOptions run = options;
    if (options.script && options.headless && options.frames < 0 && options.seconds < 0) {
        Runtime::I().AddSystem(
            FramePhase::Render,
            [] {
                if (AutomationDriver::Finished()) Runtime::I().RequestQuit();
            },
            RENDER_ORDER_PRESENT + 100);
    }
    const bool rendered =
        !options.headless || options.screenshot || AutomationDriver::ScriptTakesScreenshots();
    int code = rendered ? RunWindowed(run, boot, options.screenshot.value_or("")) : RunHeadless(run, boot);
    const bool monkeyHeld = Monkey::Finish();
    StopServices();
    // Every timed sequence ends with its host: none may outlive the scenes.
    if (code == 0 && Monkey::Active() && SequenceScheduler::I().RunningCount() > 0) {
        std::fprintf(stderr, "hopscape: %d timed sequence(s) outlived their scenes\n",
                     SequenceScheduler::I().RunningCount());
        return EXIT_MONKEY_BROKE;
    }
    if (code == 0 && !monkeyHeld) {
        std::fprintf(stderr, "hopscape: the monkey broke %d invariant(s) (see the log)\n", Monkey::Breaks());
        return EXIT_MONKEY_BROKE;
    }
    if (code == 0 && AutomationDriver::Failed()) return EXIT_SCRIPT_FAILED;
    // A headless run checks something; an empty world in place of its scene checks nothing.
    if (code == 0 && options.headless && SceneManager::FailedLoadCount() > 0) {
        std::fprintf(stderr, "hopscape: a scene failed to load (see the log)\n");
        return EXIT_SCENE_FAILED;
    }
    return code;
}

void Application::Quit() {
    Runtime::I().RequestQuit();
}
bool Application::IsQuitRequested() {
    return Runtime::I().QuitRequested();
}
bool Application::IsHeadless() {
    return headless;
}

}  // namespace engine
