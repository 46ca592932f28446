#pragma once
// Starting and running the engine: folders and settings from the launch options, the seeded
// generator, then the frame loop until the frame or time limit or a quit request.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/LaunchOptions.h"

namespace engine {

class Application {
public:
    static constexpr int EXIT_SCRIPT_FAILED = 3;  // a script command failed (logged)
    static constexpr int EXIT_SCENE_FAILED = 3;   // headless: a scene failed to load (logged)
    static constexpr int EXIT_MONKEY_BROKE = 3;   // --monkey: an invariant broke (logged)

    // Prepares folders, settings and the generator from the options. Call before anything
    // touches the disk.
    static void Configure(const LaunchOptions& options);
    // The player's key and controller remapping in the config folder (see BindingsFile.h).
    static constexpr const char* BINDINGS_FILE = "bindings.json";
    // The virtual buttons that file may remap.
    static std::vector<std::string> RemappableButtons();
    // Runs frames of fixed length without a window. `boot` runs once before the first frame.
    // Returns the process exit code.
    static int RunHeadless(const LaunchOptions& options, const std::function<void()>& boot);
    // Runs frames with rendering (engine/app/WindowedRunner.cpp). In a window: real frame
    // times, paced to Time's target frame rate, until the window closes, a quit or a limit.
    // With `options.headless`: an offscreen GL context and the fixed frame time, as fast as the
    // machine allows; frames are drawn only when a screenshot needs them. A non-empty
    // `screenshotPath` gets a PNG of the last frame. Without a display or GL the run falls back
    // to RunHeadless (logged); it then returns 1 when a screenshot was asked for.
    static int RunWindowed(const LaunchOptions& options, const std::function<void()>& boot,
                           const std::string& screenshotPath = "");

    // Everything a launch asks for: the events file, the script (a malformed one returns 2
    // before anything runs), the recording, the autopilot request, audio, then the headless
    // loop or the windowed/offscreen one (a window without --headless; offscreen when a
    // headless run wants screenshots). Returns the exit code: 3 when a script command failed.
    static int Run(const LaunchOptions& options, const std::function<void()>& boot);
    // What Run does around its loop, for programs that step frames themselves (benchmarks):
    // the events file, the script and recording, the autopilot request, audio and the console
    // (non-zero: the exit code of a launch that cannot go on); then the scenes torn down and
    // every service closed.
    static int StartServices(const LaunchOptions& options);
    static void StopServices();

    static void Quit();
    static bool IsQuitRequested();
    static bool IsHeadless();
};

}  // namespace engine
