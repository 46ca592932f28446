#pragma once
// Runs an automation script against the game as a person would: it waits, pushes the stick,
// jumps, drags, taps interface objects by path, presses keys, takes screenshots, dumps the
// state and changes scenes. It also records a played session as a script (`--record`), so any
// run can be replayed headless with the same seed.
//
// The game adds to it through hooks: the autopilot switch and sections of the state dump.
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/Script.h"
#include "engine/core/Value.h"

namespace engine {

class AutomationDriver {
public:
    // Reads and parses the script. False with "LINE: message" on a malformed line.
    static bool LoadScript(const std::string& path, std::string& error);
    static bool LoadScriptText(const std::string& text, std::string& error);
    // Whether the loaded script takes screenshots (the run then needs a GL context).
    static bool ScriptTakesScreenshots();
    // True once every command of the script has run (also without a script).
    static bool Finished();
    // True once a command failed (no object at a tap path, a screenshot not taken, ...): the
    // script stopped there and the run was asked to end.
    static bool Failed();

    // Adds the per-frame step (Input phase, before scripted input plays). Idempotent.
    static void Install();
    // Forgets the script, hooks and recording (tests, a fresh run).
    static void Reset();

    // --- hooks for the game ---
    // Called by `autopilot on|off` and by --autopilot at start.
    static void SetAutopilotHandler(std::function<void(bool on)> handler);
    // What --autopilot or the last `autopilot` line asked for (read by a player as it spawns).
    static bool AutopilotWanted();
    static void SetAutopilotWanted(bool on);
    // A named part of the state dump; the game adds "player", "level", "popups", ...
    // An empty function removes the section. Sections follow the engine's keys, in name order.
    static void SetDumpSection(const std::string& name, std::function<Value()> section);

    // The state as one object: scene, index, frame, time, timeScale, popups and every section.
    static Value DumpState();
    static bool WriteDump(const std::string& path);

    // --- recording ---
    // Writes every input event of the run as script lines with frame waits between them.
    static bool StartRecording(const std::string& path);
    static void StopRecording();

    // The step itself: runs commands until one has to wait.
    static void Step();
};

}  // namespace engine
