// The game's entry point: reads the command line, prepares folders and settings, and runs the
// frame loop over the build list of scenes.
#include <iostream>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentValidator.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "game/app/GameShell.h"
#include "game/app/TypeRegistration.h"

namespace {

// `hopscape validate [CONTENT_DIR]`: checks every scene, template and asset; exit 1 on any error.
int Validate(int argc, char** argv) {
    RegisterAllTypes();
    std::string folder = argc > 2 ? argv[2] : engine::Paths::ContentPath();
    auto errors = engine::ValidateContent(folder);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (errors.empty()) {
        std::cout << "content OK: " << folder << "\n";
        return 0;
    }
    std::cerr << errors.size() << " problem(s) in " << folder << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "validate") return Validate(argc, argv);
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
    engine::Log::Info("Data folder: " + engine::Paths::PersistentDataPath());
    RegisterAllTypes();
    InstallGameShell();
    if (std::string buildListError; !engine::InstallBuildList(buildListError)) {
        std::cerr << "hopscape: " << buildListError << "\n";
        return 1;
    }
    auto boot = [&] {
        int index = options.scene ? engine::SceneManager::GetBuildIndexByName(*options.scene) : 0;
        if (index < 0) {
            engine::Log::Error("Unknown scene " + *options.scene + ", starting from the start-up scene");
            index = 0;
        }
        engine::SceneManager::LoadScene(index);
    };
    return engine::Application::Run(options, boot);
}
