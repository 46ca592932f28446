#pragma once
// Starting and running the engine: folders and settings from the launch options, the seeded
// generator, then the frame loop until the frame or time limit or a quit request.
#include <functional>

#include "engine/app/LaunchOptions.h"

namespace engine {

class Application {
public:
    // Prepares folders, settings and the generator from the options. Call before anything
    // touches the disk.
    static void Configure(const LaunchOptions& options);
    // Runs frames of fixed length without a window. `boot` runs once before the first frame.
    // Returns the process exit code.
    static int RunHeadless(const LaunchOptions& options, const std::function<void()>& boot);

    static void Quit();
    static bool isQuitRequested();
    static bool isHeadless();
};

}  // namespace engine
