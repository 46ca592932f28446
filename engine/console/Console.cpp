#include "engine/console/Console.h"

#include <deque>
#include <mutex>

#include "engine/console/ConsoleWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/internal/ImGuiLayer.h"

namespace engine {
namespace {

class ConsoleSink : public ILogSink {
public:
    void Write(const LogEntry& entry) override {
        Console::AddLine({ConsoleLine::Kind::Log, entry.level, entry.text});
    }
};

struct ConsoleState {
    CommandRegistry commands;
    bool builtIns = false;
    std::mutex linesMutex;
    std::deque<ConsoleLine> lines;
    ConsoleHistory history;
    bool visible = false;
    bool initialized = false;
    int drawSystem = 0;
    std::shared_ptr<ConsoleSink> sink;
};

// Never destroyed: log lines may still arrive while other statics are torn down.
ConsoleState& S() {
    static ConsoleState* s = new ConsoleState();
    return *s;
}

void AddBuiltIns(CommandRegistry& commands) {
    commands.Add(console_binding::Make("help", "List the commands, or describe one",
                                       std::function<std::string(std::string)>(
                                           [](std::string name) { return Console::Commands().Help(name); }),
                                       {{"command", ""}}));
    commands.Add(console_binding::Make("clear", "Clear the console",
                                       std::function<void()>([] { Console::Clear(); }), {}));
}

void Split(std::string_view text, ConsoleLine::Kind kind) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        Console::AddLine({kind, LogLevel::Info, std::string(text.substr(start, end - start))});
        start = end + 1;
    }
}

}  // namespace

CommandRegistry& Console::Commands() {
    ConsoleState& s = S();
    if (!s.builtIns) {
        s.builtIns = true;
        AddBuiltIns(s.commands);
    }
    return s.commands;
}

bool Console::Unregister(std::string_view name) {
    return Commands().Remove(name);
}

ConsoleResult Console::Execute(std::string_view line) {
    S().history.Add(std::string(line));
    AddLine({ConsoleLine::Kind::Input, LogLevel::Info, "> " + std::string(line)});
    ConsoleResult result = Commands().Execute(line);
    if (!result.text.empty())
        Split(result.text, result.ok ? ConsoleLine::Kind::Output : ConsoleLine::Kind::Error);
    return result;
}

void Console::AddLine(ConsoleLine line) {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    s.lines.push_back(std::move(line));
    while (s.lines.size() > MAX_LINES) s.lines.pop_front();
}

std::vector<ConsoleLine> Console::Lines() {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    return {s.lines.begin(), s.lines.end()};
}

void Console::Clear() {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    s.lines.clear();
}

ConsoleHistory& Console::History() {
    return S().history;
}

void Console::Init() {
    ConsoleState& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.sink = std::make_shared<ConsoleSink>();
    Log::AddSink(s.sink);
    s.drawSystem = Runtime::I().AddSystem(
        FramePhase::Render,
        [] {
            if (S().visible && ImGuiLayer::InFrame()) ConsoleWindow::Draw();
        },
        RENDER_ORDER_CONSOLE);
}

void Console::Shutdown() {
    ConsoleState& s = S();
    if (!s.initialized) return;
    Log::RemoveSink(s.sink);
    s.sink.reset();
    Runtime::I().RemoveSystem(s.drawSystem);
    s.drawSystem = 0;
    s.initialized = false;
}

bool Console::IsInitialized() {
    return S().initialized;
}

void Console::SetVisible(bool visible) {
    if (visible && !S().visible) ConsoleWindow::OnShown();
    S().visible = visible;
}

bool Console::IsVisible() {
    return S().visible;
}

void Console::Toggle() {
    SetVisible(!S().visible);
}

void Console::Reset() {
    Shutdown();
    ConsoleState& s = S();
    s.commands = CommandRegistry();
    s.builtIns = false;
    Clear();
    s.history.Clear();
    s.visible = false;
}

}  // namespace engine
