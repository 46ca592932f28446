#pragma once
// A developer-console command: a name, a description, typed arguments and the function it runs.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class ConsoleArgType { Int, Float, Bool, String };

// "int", "float", "bool" or "string", as help shows them.
const char* ConsoleArgTypeName(ConsoleArgType type);

using ConsoleValue = std::variant<int, float, bool, std::string>;

// How a registration names an argument, and optionally the text used when it is left out:
// `{"checkpointIndex", {"scene", ""}}`.
struct ConsoleParam {
    ConsoleParam(const char* name) : name(name) {}             // NOLINT: plain names read best in lists
    ConsoleParam(std::string name) : name(std::move(name)) {}  // NOLINT
    ConsoleParam(std::string name, std::string fallback)
        : name(std::move(name)), fallback(std::move(fallback)) {}
    std::string name;
    std::optional<std::string> fallback;
};

struct ConsoleArg {
    std::string name;  // empty when the registration gave none
    ConsoleArgType type = ConsoleArgType::String;
    std::optional<std::string> fallback;  // text parsed like a typed argument when it is left out
};

struct ConsoleCommand {
    std::string name;
    std::string description;
    std::vector<ConsoleArg> args;
    // Runs with one converted value per argument; returns text to show (may be empty).
    std::function<std::string(const std::vector<ConsoleValue>&)> invoke;
};

// What running a command line gave: the command's output, or the reason it did not run.
struct ConsoleResult {
    bool ok = true;
    std::string text;
};

}  // namespace engine
