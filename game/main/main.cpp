// The game's entry point: reads the command line, prepares folders and settings, and runs the
// frame loop over the build list of scenes.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentLibrary.h"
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

// The scene names of the build list, for the help and to check --scene before anything starts.
std::vector<std::string> SceneNames() {
    std::vector<std::string> errors;
    return engine::ReadBuildList(*engine::ContentLibrary::Default(), errors);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "validate") return Validate(argc, argv);
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseLaunchOptions(argc, argv, options, error)) {
        std::cerr << "hopscape: " << error << "\n"
                  << engine::LaunchUsage("hopscape") << "(hopscape --help lists every option)\n";
        return 2;
    }
    if (options.help) {
        std::cout << engine::LaunchHelp("hopscape", SceneNames());
        return 0;
    }
    if (options.scene) {
        std::vector<std::string> scenes = SceneNames();
        if (std::find(scenes.begin(), scenes.end(), *options.scene) == scenes.end()) {
            std::cerr << "hopscape: unknown scene " << *options.scene
                      << "; the scenes are: " << Joined(scenes) << "\n";
            return 2;
        }
    }
    if (options.RunsUntilQuit())
        std::cerr << "hopscape: headless with no --frames, --seconds or --script:"
                     " running until quit (Ctrl+C)\n";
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
        // --scene was checked against the build list above.
        int index = options.scene ? engine::SceneManager::GetBuildIndexByName(*options.scene) : 0;
        engine::SceneManager::LoadScene(std::max(index, 0));
    };
    const int code = engine::Application::Run(options, boot);
    // Quitting waits for the store's writer: every save asked for is on disk before exit.
    FinishGameShell();
    return code;
}
