// The game's entry point: reads the command line, prepares folders and settings, and runs the
// frame loop over the build list of scenes.
#include <iostream>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"

namespace {

// Until the scene files arrive, the build list holds empty scenes built in code.
void SetUpBuildList() {
    auto empty = [](engine::Scene&, std::string&) { return true; };
    engine::SceneManager::SetBuildList({{"Startup", empty}, {"Home", empty}, {"Level1", empty}});
}

}  // namespace

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseLaunchOptions(argc, argv, options, error)) {
        std::cerr << "hopscape: " << error << "\n" << engine::LaunchUsage("hopscape");
        return 2;
    }
    if (options.help) {
        std::cout << engine::LaunchUsage("hopscape");
        return 0;
    }
    if (options.version) {
        std::cout << "hopscape " << HOPSCAPE_VERSION << "\n";
        return 0;
    }
    try {
        engine::Application::Configure(options);
    } catch (const std::exception& e) {
        std::cerr << "hopscape: " << e.what() << "\n";
        return 1;
    }
    if (!options.headless) {
        engine::Log::Warning("No window support in this build yet: running headless");
        if (options.frames < 0 && options.seconds < 0) options.seconds = 10;
    }
    engine::Log::Info("Data folder: " + engine::Paths::PersistentDataPath());
    return engine::Application::RunHeadless(options, [&] {
        SetUpBuildList();
        int index = options.scene ? engine::SceneManager::GetBuildIndexByName(*options.scene) : 0;
        if (index < 0) {
            engine::Log::Error("Unknown scene " + *options.scene + ", starting from the start-up scene");
            index = 0;
        }
        engine::SceneManager::LoadScene(index);
    });
}
