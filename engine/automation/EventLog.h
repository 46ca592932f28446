#pragma once
// The events file: one JSON object a line, {"frame":..,"t":..,"event":"..", ...fields}.
// Scene loads and log lines are written by the engine itself once the log is open; the game
// adds its own events (checkpoint, die, save, ...) through Write.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class EventLog {
public:
    // Starts writing to `path` (replacing it). Returns false, logged, when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // Adds one line; `fields` follow frame, t and event in their order (a field with one of
    // those names replaces it). Text that is not UTF-8 is written with U+FFFD in its place.
    // No-op when closed.
    static void Write(const std::string& event, const Value::Object& fields = {});
    // The same from a brace list: with the file closed (most runs) no object is built.
    static void Write(const std::string& event, std::initializer_list<ValueMember> fields);

    // Lines written so far in this run, kept in memory as well (tests, the state dump).
    static int LineCount();
    // How many `event` lines were written since the file was opened.
    static int Count(std::string_view event);
};

}  // namespace engine
