// hopscape-snapshot: renders the renderer's demo course and writes a PNG, with or without a
// display (offscreen) or in a window (--window). For looking at rendering changes and for thumbnails.
//   hopscape-snapshot [--out FILE] [--width W] [--height H] [--frames N | --seconds S] [--window]
//                     [--data-dir DIR]
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/render/demo/RenderDemoScene.h"

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    options.headless = true;
    options.seconds = 1.4f;  // the fireworks are in full bloom by then
    std::string out = "render-demo.png";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "hopscape-snapshot: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (arg == "--out")
                out = next();
            else if (arg == "--width")
                options.width = std::stoi(next());
            else if (arg == "--height")
                options.height = std::stoi(next());
            else if (arg == "--frames")
                options.frames = std::stoi(next()), options.seconds = -1;
            else if (arg == "--seconds")
                options.seconds = std::stof(next());
            else if (arg == "--window")
                options.headless = false;
            else if (arg == "--data-dir")
                options.dataDir = next();
            else {
                std::cerr << "usage: hopscape-snapshot [--out FILE] [--width W] [--height H] [--frames N | "
                             "--seconds S]"
                             " [--window] [--data-dir DIR]\n";
                return arg == "--help" ? 0 : 2;
            }
        } catch (const std::exception&) {
            std::cerr << "hopscape-snapshot: " << arg << ": not a number\n";
            return 2;
        }
    }
    if (options.width <= 0 || options.height <= 0) {
        std::cerr << "hopscape-snapshot: the size must be positive\n";
        return 2;
    }
    try {
        engine::Application::Configure(options);
    } catch (const std::exception& e) {
        std::cerr << "hopscape-snapshot: " << e.what() << "\n";
        return 1;
    }
    return engine::Application::RunWindowed(
        options,
        [] {
            auto build = [](engine::Scene& scene, std::string&) {
                engine::BuildRenderDemoScene(scene);
                return true;
            };
            engine::SceneManager::SetBuildList({{"RenderDemo", build}});
            engine::SceneManager::LoadScene(0);
        },
        out);
}
