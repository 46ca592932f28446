#pragma once
// The developer console: typed commands, the lines it shows (the engine log as it arrives, the
// commands typed and their answers), the history of typed lines, and an ImGui window drawn over
// the game while it is visible.
//
//   Console::Register("cp", "Set Checkpoint", [](int index, std::string scene) { ... },
//                     {"checkpointIndex", {"scene", ""}});
//   Console::Execute("cp 12 \"main\"");
//
// Argument types (int, float, bool, std::string) come from the function's signature; names
// make errors read "expected an integer for checkpointIndex"; a fallback makes an argument
// optional. Built in: "help [command]" and "clear".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/console/CommandRegistry.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleHistory.h"
#include "engine/core/Log.h"

namespace engine {

struct ConsoleLine {
    enum class Kind { Log, Input, Output, Error };
    Kind kind = Kind::Output;
    LogLevel level = LogLevel::Info;  // for Log lines
    std::string text;
};

class Console {
public:
    static constexpr size_t MAX_LINES = 1000;  // the oldest lines go first

    // Adds or replaces a command. Throws ArgumentException for a bad name, more names than
    // arguments, or a fallback its argument's type cannot read.
    template <class F>
    static void Register(std::string name, std::string description, F&& fn,
                         std::vector<ConsoleParam> params = {}) {
        Commands().Add(console_binding::Make(std::move(name), std::move(description),
                                             std::function{std::forward<F>(fn)}, std::move(params)));
    }
    static bool Unregister(std::string_view name);
    static CommandRegistry& Commands();

    // Runs a line as if typed: it joins the history, is echoed, and its answer or error is shown.
    static ConsoleResult Execute(std::string_view line);

    static std::vector<ConsoleLine> Lines();
    static void Clear();
    static ConsoleHistory& History();

    // Starts listening to the engine log and drawing the window in the Render phase. Idempotent.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();

    static void SetVisible(bool visible);
    static bool IsVisible();
    static void Toggle();

    // Shutdown, then only the built-in commands, no lines, no history, hidden (tests).
    static void Reset();

    // Adds a line to the window (thread-safe: log lines may come from other threads).
    static void AddLine(ConsoleLine line);
    // The same, copying the text into the storage of the line it replaces.
    static void AddLine(ConsoleLine::Kind kind, LogLevel level, std::string_view text);
};

}  // namespace engine
