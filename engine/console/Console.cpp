/*
 * Keeps the whole console in one ConsoleState behind static functions. Execute records and echoes
 * the typed line, lets the registry run it, then stores the answer line by line; log lines reach
 * the same ring through the sink that Init installs. The ring is guarded by linesMutex, while
 * commands, history and flags are used without a lock and so belong to one thread. ConsoleWindow
 * reads the lines back as a copy.
 */
#include "engine/console/Console.h"

#include <mutex>

#include "engine/console/ConsoleWindow.h"
#include "engine/core/LatestRing.h"
#include "engine/core/Runtime.h"
#include "engine/render/internal/ImGuiLayer.h"

namespace engine {
namespace {

// Runs on whichever thread logs. It uses the overload that copies text into an existing slot, so
// no temporary ConsoleLine is built.
class ConsoleSink : public ILogSink {
public:
    void Write(const LogLine& line) override {
        Console::AddLine(ConsoleLine::Kind::Log, line.level, line.text);
    }
};

struct ConsoleState {
    CommandRegistry commands;
    bool builtIns = false;
    // Guards lines only. It is not recursive, so code holding it must not log or call AddLine,
    // Lines or Clear.
    std::mutex linesMutex;
    // The last MAX_LINES lines. The slots are made, with room for a usual line's text, before
    // the first line arrives, so logging in play costs no allocation.
    LatestRing<ConsoleLine> lines{Console::MAX_LINES};
    ConsoleHistory history;
    bool visible = false;
    bool initialized = false;
    // Handle from AddSystem, needed to remove the draw step again; 0 while there is none.
    int drawSystem = 0;
    std::shared_ptr<ConsoleSink> sink;
};

// Never destroyed: log lines may still arrive while other statics are torn down.
ConsoleState& S() {
    static ConsoleState* s = new ConsoleState();
    return *s;
}

// The lambdas are wrapped in std::function because Make deduces the argument types from that type
// and cannot match a bare lambda. The empty fallback lets "help" run without a name and list
// everything.
void AddBuiltIns(CommandRegistry& commands) {
    commands.Add(console_binding::Make("help", "List the commands, or describe one",
                                       std::function<std::string(std::string)>(
                                           [](std::string name) { return Console::Commands().Help(name); }),
                                       {{"command", ""}}));
    commands.Add(console_binding::Make("clear", "Clear the console",
                                       std::function<void()>([] { Console::Clear(); }), {}));
}

// Adds one console line per text line. A trailing newline gives an empty last line: "a\n" becomes
// "a" and "". Empty text would give one empty line, so Execute skips the call then.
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

// The built-ins go in on first use, ahead of whatever Register adds, so a program can replace
// "help" with its own.
CommandRegistry& Console::Commands() {
    ConsoleState& s = S();
    if (!s.builtIns) {
        s.builtIns = true;
        AddBuiltIns(s.commands);
    }
    return s.commands;
}

// Going through Commands() creates the built-ins first; otherwise a "help" removed early would
// appear later.
bool Console::Unregister(std::string_view name) {
    return Commands().Remove(name);
}

ConsoleResult Console::Execute(std::string_view line) {
    S().history.Add(std::string(line));
    // The echo comes before the run, so lines the command logs stand below it. It also means
    // "clear" wipes its own echo.
    AddLine({ConsoleLine::Kind::Input, LogLevel::Info, "> " + std::string(line)});
    ConsoleResult result = Commands().Execute(line);
    if (!result.text.empty())
        Split(result.text, result.ok ? ConsoleLine::Kind::Output : ConsoleLine::Kind::Error);
    return result;
}

namespace {

constexpr size_t LINE_ROOM = 128;  // bytes of text each slot holds without growing

// The caller must hold linesMutex. NextSlot calls this too, as lines may be added before Init.
void MakeSlots(ConsoleState& s) {
    s.lines.MakeSlots([](ConsoleLine& line) { line.text.reserve(LINE_ROOM); });
}

// The place for a new line: the next free slot until the ring is full, then the oldest.
ConsoleLine& NextSlot(ConsoleState& s) {
    MakeSlots(s);
    return s.lines.Next();
}

}  // namespace

void Console::AddLine(ConsoleLine line) {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    NextSlot(s) = std::move(line);
}

void Console::AddLine(ConsoleLine::Kind kind, LogLevel level, std::string_view text) {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    ConsoleLine& slot = NextSlot(s);
    // The slot still holds the line it last carried, so each field has to be overwritten.
    slot.kind = kind;
    slot.level = level;
    slot.text.assign(text);
}

// Copies under the lock, so the caller can walk the lines while other threads add more.
std::vector<ConsoleLine> Console::Lines() {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    std::vector<ConsoleLine> out;
    out.reserve(s.lines.size());
    for (size_t i = 0; i < s.lines.size(); ++i) out.push_back(s.lines[i]);
    return out;
}

void Console::Clear() {
    ConsoleState& s = S();
    std::lock_guard<std::mutex> lock(s.linesMutex);
    s.lines.Clear();
}

ConsoleHistory& Console::History() {
    return S().history;
}

// The slots are made before the sink is added, because log lines can arrive from that moment on.
void Console::Init() {
    ConsoleState& s = S();
    if (s.initialized) return;
    s.initialized = true;
    {
        std::lock_guard<std::mutex> lock(s.linesMutex);
        MakeSlots(s);
    }
    s.sink = std::make_shared<ConsoleSink>();
    Log::AddSink(s.sink);
    s.drawSystem = Runtime::I().AddSystem(
        FramePhase::Render,
        [] {
            // The system stays registered while the console is hidden and tests this on each run;
            // drawing needs an open ImGui frame.
            if (S().visible && ImGuiLayer::InFrame()) ConsoleWindow::Draw();
        },
        RENDER_ORDER_CONSOLE);
}

// Commands, lines and history survive, so a later Init carries on with them.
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
    // Only the change from hidden to visible counts, so showing a visible console again does not
    // move its focus or scroll position.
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
    // Without this the fresh registry would stay without "help" and "clear".
    s.builtIns = false;
    Clear();
    s.history.Clear();
    s.visible = false;
}

}  // namespace engine
