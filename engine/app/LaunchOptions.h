#pragma once
// The game's command line. Every option is listed, with a line about it, by LaunchHelp; values
// are written `--opt value` or `--opt=value`.
//   hopscape [--headless] [--scene NAME] [--data-dir DIR] [--seed N] [--fixed-dt S]
//            [--script FILE] [--events FILE] [--frames N | --seconds S] [--screenshot FILE]
//            [--width W --height H] [--gles] [--autopilot] [--monkey SEED] [--record FILE] [--set
//            KEY=VALUE]...
//            [--verbose] [--help] [--version]
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct LaunchOptions {
    // Pixels, either side of the window: 8192 x 8192 RGBA is 256 MiB to read back for a
    // screenshot, beyond any phone screen.
    static constexpr int MAX_SIZE = 8192;
    static constexpr float MAX_SECONDS = 7.0f * 24 * 3600;  // a week of game time

    bool headless = false;
    std::optional<std::string> scene;
    std::optional<std::string> dataDir;
    uint64_t seed = 1;
    float fixedDt = 1.0f / 60.0f;  // seconds per frame when headless
    int frames = -1;               // stop after this many frames (-1: no limit)
    float seconds = -1;            // or after this much game time
    int width = 1280, height = 720;
    std::optional<std::string> screenshot;  // PNG of the last frame (offscreen when headless)
    std::optional<std::string> script;      // automation script to run
    std::optional<std::string> events;      // JSON-lines events file
    std::optional<std::string> record;      // write every input of the run as a script
    bool autopilot = false;
    bool gles = false;               // draw through OpenGL ES 3.0 (the setting render.api=gles does the same)
    std::optional<uint64_t> monkey;  // seed of a monkey that plays the game
    std::vector<std::pair<std::string, std::string>> settings;  // --set overrides
    bool verbose = false;                                       // info lines on the console too
    bool help = false;
    bool version = false;

    // A headless run that nothing will end (no frame or time limit, no script).
    bool RunsUntilQuit() const { return headless && frames < 0 && seconds < 0 && !script; }
};

// Fills `out`; on a bad argument returns false with a message naming it.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
// The short usage lines.
std::string LaunchUsage(const std::string& program);
// The full help: usage, every option with its description, the scenes and two examples.
std::string LaunchHelp(const std::string& program, const std::vector<std::string>& scenes);

}  // namespace engine
