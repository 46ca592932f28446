#pragma once
// The developer console's commands (shown only in cheat mode):
//   cp checkpointIndex [scene]   sets a level's saved checkpoint ("", "m" or "main": the main course)
//   fps number                   sets the target frame rate
//   ui cmdId                     shows or hides parts of the level's HUD (0 base, 1 control, 2 text)
#include <string>

struct CheatScript {
    static constexpr const char* FPS_DESCRIPTION = "Set the target frame rate";

    // Registers the three commands with the console. Idempotent.
    static void Register();

    // The commands themselves; each returns what the console shows.
    static std::string SetCheckpoint(int checkpointIndex, const std::string& scene);
    static std::string SetFps(int number);
    static std::string ShowHideUI(int cmdId);
};
