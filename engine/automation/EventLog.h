#pragma once
// The events file: one JSON object a line, {"frame":..,"t":..,"event":"..", ...fields}.
// Scene loads and log lines are written by the engine itself once the log is open; the game
// adds its own events (checkpoint, die, save, ...) through Write.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class EventLog {
public:
    // Starts writing to `path` (replacing it). Returns false, logged, when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // Adds one line; `fields` (an object) joins frame, t and event. No-op when closed.
    static void Write(const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    // Lines written so far in this run, kept in memory as well (tests, the state dump).
    static int LineCount();
};

}  // namespace engine
