#include "engine/app/Application.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
bool quitRequested = false;
bool headless = false;
}  // namespace

void Application::Configure(const LaunchOptions& options) {
    Paths::Configure(options.dataDir);
    Settings::Load();
    for (const auto& [key, value] : options.settings) Settings::Override(key, value);
    Random::InitState(options.seed);
    Device::SetScreenSize(options.width, options.height);
    headless = options.headless;
}

int Application::RunHeadless(const LaunchOptions& options, const std::function<void()>& boot) {
    headless = true;
    quitRequested = false;
    if (boot) boot();
    int frame = 0;
    while (!quitRequested) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.seconds >= 0 && Time::timeAsDouble() >= options.seconds) break;
        Runtime::I().Frame(options.fixedDt);
        ++frame;
    }
    Runtime::I().Quit();
    Log::Info("Headless run ended after " + std::to_string(frame) + " frames");
    return 0;
}

void Application::Quit() { quitRequested = true; }
bool Application::isQuitRequested() { return quitRequested; }
bool Application::isHeadless() { return headless; }

}  // namespace engine
