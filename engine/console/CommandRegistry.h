#pragma once
// The commands a console knows, and running a command line against them: look the command up
// (ignoring case), check the argument count, convert each word to its type, call it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/ConsoleCommand.h"

namespace engine {

class CommandRegistry {
public:
    // Adds or replaces the command of that name. Throws ArgumentException for a name that is
    // empty or has spaces or quotes, a fallback that is not a value of its argument's type, or
    // an argument without a fallback after one with a fallback.
    void Add(ConsoleCommand command);
    bool Remove(std::string_view name);
    const ConsoleCommand* Find(std::string_view name) const;
    // Sorted by name.
    std::vector<const ConsoleCommand*> List() const;
    // Names starting with `prefix` (ignoring case), sorted.
    std::vector<std::string> Complete(std::string_view prefix) const;

    // Runs one line. Errors: "unknown command: NAME", "expected an integer for ARG, got \"x\"",
    // missing or extra arguments with the usage, a failed split, an exception from the command.
    ConsoleResult Execute(std::string_view line) const;

    // "cp checkpointIndex:int [scene:string]"
    static std::string Usage(const ConsoleCommand& command);
    // One line per command ("usage - description"), or the details of one command.
    std::string Help(std::string_view command = {}) const;

private:
    std::vector<ConsoleCommand> commands_;
};

}  // namespace engine
