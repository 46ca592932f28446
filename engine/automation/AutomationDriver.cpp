/*
 * Drives the game from a script and can write live input down as script lines. Loading a script
 * parses it and installs Step in the input phase; each frame Step passes commands to Run until one
 * has to wait. Gestures and raw events go to ScriptedInput, while other commands act on scenes,
 * screenshots, dumps or the autopilot directly. Recording goes the other way: Input hands each
 * observed event to Record, which turns it into a line through RecordLine. All of this shares the
 * single DriverState returned by S(), which Reset replaces.
 */
#include "engine/automation/AutomationDriver.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/automation/EventLog.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/internal/ValueJson.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Frames a gesture occupies before the next command runs: a person lifts the finger first.
constexpr int TAP_FRAMES = 2;
// Passed to ScriptedInput::Drag as its step count; the script then waits two frames longer than
// this.
constexpr int DRAG_STEPS = 10;

// The frame, time and event waits are independent, and Step runs the next command only when all of
// them are met. A frame wait needs no clearing, since a frame once reached stays reached.
struct DriverState {
    std::vector<ScriptCommand> script;
    size_t next = 0;
    bool installed = false;
    // The current wait: until this frame, and/or until this game time.
    int waitUntilFrame = 0;
    // Negative means no time wait.
    double waitUntilTime = -1;
    // An await: the event, how many, and the real-time deadline.
    std::string awaitEvent;
    // Compared with EventLog::Count directly. No baseline is taken when the await starts, so
    // events already in that count help to satisfy it.
    int awaitCount = 0;
    std::chrono::steady_clock::time_point awaitDeadline;
    ScriptCommand awaitLine;
    std::function<void(bool)> autopilot;
    bool autopilotWanted = false;
    std::map<std::string, std::function<Value()>> sections;
    bool failed = false;  // a command could not do what it says
    // Recording.
    std::FILE* record = nullptr;
    // Recorded gaps are measured from this frame, so an event on frame 5 with none before it is
    // preceded by "frames 4".
    int lastRecordedFrame = 1;
};

DriverState& S() {
    static DriverState s;
    return s;
}

// Searches the loaded scenes in order and returns the first match, so a path present in two scenes
// resolves to the earlier one.
GameObject* FindByPath(const std::string& path) {
    for (Scene* scene : Runtime::I().LoadedScenes()) {
        if (GameObject* o = scene->FindByPath(path)) return o;
    }
    return nullptr;
}

// A command that cannot do what it says ends the run: a test that drives the game must not pass
// by going on without it.
void Fail(const ScriptCommand& c, const std::string& why) {
    Log::Error("Script line " + std::to_string(c.line) + ": " + why);
    EventLog::Write("script_error", {{"line", c.line}, {"message", why}});
    S().failed = true;
    // Moving the index to the end stops Step's loop. The script itself stays, because the caller
    // still holds a reference to one of its commands.
    S().next = S().script.size();
    Runtime::I().RequestQuit();
}

// Runs one command; returns false when the script must wait before the next one.
bool Run(const ScriptCommand& c) {
    const int frame = Time::FrameCount();
    switch (c.op) {
        case ScriptOp::Wait:
            // The microsecond of slack keeps a rounding error in the summed frame times from
            // costing an extra frame. A wait of 0.5 at time 2.0 ends at 2.499999.
            S().waitUntilTime = Time::TimeAsDouble() + c.a - 1e-6;
            return false;
        case ScriptOp::Await:
            S().awaitEvent = c.text;
            S().awaitCount = c.n;
            // Measured on the steady clock, so the limit runs out in real seconds even when game
            // time is slowed or stopped.
            S().awaitDeadline = std::chrono::steady_clock::now() +
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(c.a));
            S().awaitLine = c;
            return false;
        case ScriptOp::Frames:
            // "frames 3" run on frame 10 lets the next command run on frame 13.
            S().waitUntilFrame = frame + c.n;
            return false;
        case ScriptOp::Stick:
            ScriptedInput::Stick(frame, c.a, c.b);
            return true;
        case ScriptOp::Jump:
            ScriptedInput::Jump(frame);
            S().waitUntilFrame = frame + TAP_FRAMES;
            return false;
        case ScriptOp::Drag:
            ScriptedInput::Drag(frame, {c.a, c.b}, DRAG_STEPS);
            // A drag started on frame 10 holds the script until frame 22.
            S().waitUntilFrame = frame + DRAG_STEPS + 2;
            return false;
        // The object is looked up when the command runs, so it must exist by then; a script has to
        // wait for interface that appears later.
        case ScriptOp::Tap: {
            GameObject* target = FindByPath(c.text);
            auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
            if (!rect) {
                Fail(c, "tap: no interface object at " + c.text);
                // Returning true is harmless here: Fail has already moved the index to the end, so
                // Step's loop stops.
                return true;
            }
            UIRect r = rect->ScreenRect();
            // Aims at the centre: a rectangle at x 100 with width 40 is tapped at x 120.
            ScriptedInput::Tap(frame, {r.x + r.width / 2, r.y + r.height / 2});
            EventLog::Write("tap", {{"path", c.text}});
            S().waitUntilFrame = frame + TAP_FRAMES;
            return false;
        }
        case ScriptOp::Key:
            ScriptedInput::Key(frame, c.text);
            S().waitUntilFrame = frame + TAP_FRAMES;
            return false;
        case ScriptOp::Autopilot:
            // Stored even when there is no handler, so one installed later can ask
            // AutopilotWanted. A missing handler is only a warning and does not end the run.
            S().autopilotWanted = c.on;
            if (S().autopilot) {
                S().autopilot(c.on);
            } else {
                Log::Warning("Script line " + std::to_string(c.line) + ": no autopilot in this scene");
            }
            EventLog::Write("autopilot", {{"on", c.on}});
            return true;
        case ScriptOp::Screenshot:
            if (Screenshot::Capture(c.text)) {
                EventLog::Write("screenshot", {{"file", c.text}});
            } else {
                Fail(c, "screenshot not taken: " + c.text);
            }
            return true;
        case ScriptOp::Dump:
            if (!AutomationDriver::WriteDump(c.text)) Fail(c, "dump not written: " + c.text);
            return true;
        case ScriptOp::Scene:
            if (!SceneManager::LoadScene(c.text)) Fail(c, "no scene named " + c.text);
            // The scene changes at the end of this frame; go on in the next one.
            S().waitUntilFrame = frame + 1;
            return false;
        case ScriptOp::Quit:
            Runtime::I().RequestQuit();
            S().next = S().script.size();
            return false;
        case ScriptOp::PointerDown:
        case ScriptOp::PointerMove:
        // Raw events do not wait, so several in a row land on the same frame. A script spaces them
        // with its own frames commands, as a recording does.
        case ScriptOp::PointerUp: {
            InputEvent e;
            e.type = c.op == ScriptOp::PointerDown   ? InputEventType::PointerDown
                     : c.op == ScriptOp::PointerMove ? InputEventType::PointerMove
                                                     : InputEventType::PointerUp;
            e.pointerId = c.id;
            e.x = c.a;
            e.y = c.b;
            ScriptedInput::Queue(frame, e);
            return true;
        }
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp: {
            InputEvent e;
            e.type = c.op == ScriptOp::KeyDown ? InputEventType::KeyDown : InputEventType::KeyUp;
            e.key = c.text;
            ScriptedInput::Queue(frame, e);
            return true;
        }
        case ScriptOp::Axis: {
            InputEvent e;
            e.type = InputEventType::Axis;
            // An axis command carries its index in `n` and its value in `a`; RecordLine fills the
            // same two fields.
            e.axis = c.n;
            e.value = c.a;
            ScriptedInput::Queue(frame, e);
            return true;
        }
        case ScriptOp::Button: {
            InputEvent e;
            e.type = InputEventType::Button;
            e.button = c.n;
            e.value = c.on ? 1.0f : 0.0f;
            ScriptedInput::Queue(frame, e);
            return true;
        }
        case ScriptOp::Text: {
            InputEvent e;
            e.type = InputEventType::TextInput;
            e.text = c.text;
            ScriptedInput::Queue(frame, e);
            return true;
        }
    }
    return true;
}

// The script line that reproduces a raw event; empty for events a replay does not need.
std::string RecordLine(const InputEvent& e) {
    ScriptCommand c;
    switch (e.type) {
        case InputEventType::PointerDown:
            c.op = ScriptOp::PointerDown;
            break;
        case InputEventType::PointerMove:
            c.op = ScriptOp::PointerMove;
            break;
        case InputEventType::PointerUp:
            c.op = ScriptOp::PointerUp;
            break;
        case InputEventType::KeyDown:
            // Only the first press is recorded; the repeats of a held key are dropped.
            if (e.repeat) return "";
            c.op = ScriptOp::KeyDown;
            break;
        case InputEventType::KeyUp:
            c.op = ScriptOp::KeyUp;
            break;
        case InputEventType::Axis:
            c.op = ScriptOp::Axis;
            break;
        case InputEventType::Button:
            c.op = ScriptOp::Button;
            break;
        case InputEventType::TextInput:
            c.op = ScriptOp::Text;
            break;
        case InputEventType::VirtualStick:
            c.op = ScriptOp::Stick;
            c.a = e.x;
            c.b = e.y;
            return FormatScriptCommand(c);
        case InputEventType::VirtualButton:
            // Only a press of the Jump button becomes a line. Its release and any other virtual
            // button are left out.
            if (e.key != "Jump" || e.value < 0.5f) return "";
            c.op = ScriptOp::Jump;
            return FormatScriptCommand(c);
        default:
            return "";
    }
    c.id = e.pointerId;
    // One set of assignments serves all the remaining types. Axis is the exception for `a` and
    // `n`, because its value and index come from different event fields than a position and a
    // button.
    c.a = e.type == InputEventType::Axis ? e.value : e.x;
    c.b = e.y;
    c.n = e.type == InputEventType::Axis ? e.axis : e.button;
    c.on = e.value > 0.5f;
    c.text = e.type == InputEventType::TextInput ? e.text : e.key;
    return FormatScriptCommand(c);
}

// Writes a frames line only when the frame has advanced since the last recorded event, so events
// of one frame follow each other directly. With the last event on frame 12, one on frame 20 is
// preceded by "frames 8".
void Record(const InputEvent& e) {
    if (!S().record) return;
    std::string line = RecordLine(e);
    if (line.empty()) return;
    const int frame = Time::FrameCount();
    if (frame > S().lastRecordedFrame) {
        std::fprintf(S().record, "frames %d\n", frame - S().lastRecordedFrame);
        S().lastRecordedFrame = frame;
    }
    std::fprintf(S().record, "%s\n", line.c_str());
    // Flushed after each event so that the lines so far survive if the game crashes.
    std::fflush(S().record);
}

}  // namespace

bool AutomationDriver::LoadScript(const std::string& path, std::string& error) {
    std::optional<std::string> text;
    try {
        text = AtomicFile::ReadText(path);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!text) {
        error = "no script file " + path;
        return false;
    }
    return LoadScriptText(*text, error);
}

// Parsing comes first, so a script with an error leaves the one already loaded and its position
// untouched.
bool AutomationDriver::LoadScriptText(const std::string& text, std::string& error) {
    ScriptError parseError;
    auto commands = ParseScript(text, parseError);
    if (!commands) {
        error = "line " + std::to_string(parseError.line) + ": " + parseError.message;
        return false;
    }
    S().script = std::move(*commands);
    S().next = 0;
    S().waitUntilFrame = 0;
    S().waitUntilTime = -1;
    Install();
    return true;
}

// Looks through the whole script, including commands that have already run.
bool AutomationDriver::ScriptTakesScreenshots() {
    for (const auto& c : S().script) {
        if (c.op == ScriptOp::Screenshot) return true;
    }
    return false;
}

bool AutomationDriver::Failed() {
    return S().failed;
}

bool AutomationDriver::Finished() {
    const auto& s = S();
    if (s.next < s.script.size()) return false;
    // The last command may still be waiting, or its gesture still playing.
    if (Time::FrameCount() < s.waitUntilFrame) return false;
    if (s.waitUntilTime >= 0 && Time::TimeAsDouble() < s.waitUntilTime) return false;
    if (!s.awaitEvent.empty()) return false;
    // Queued input counts as unfinished even after the last command has run. With no script
    // loaded, this is what decides the answer.
    return ScriptedInput::PendingCount() == 0;
}

// Guarded by a flag because registering Step twice would run it twice per frame.
void AutomationDriver::Install() {
    if (S().installed) return;
    S().installed = true;
    ScriptedInput::Install();
    Runtime::I().AddSystem(FramePhase::Input, Step, INPUT_ORDER_SOURCES - 10);
}

// Recording stops first, since overwriting the state would lose the open file and leave the
// observer attached. The installed flag is carried over because Step stays registered with the
// runtime; clearing it would let the next Install add it again.
void AutomationDriver::Reset() {
    StopRecording();
    bool installed = S().installed;
    S() = DriverState{};
    S().installed = installed;
}

// Runs as many commands as it can in one frame. A stick, a pointer press and "frames 3" all run on
// frame 10, and the command after them on frame 13.
void AutomationDriver::Step() {
    auto& s = S();
    while (s.next < s.script.size()) {
        if (Time::FrameCount() < s.waitUntilFrame) return;
        if (s.waitUntilTime >= 0 && Time::TimeAsDouble() < s.waitUntilTime) return;
        s.waitUntilTime = -1;
        if (!s.awaitEvent.empty()) {
            // The count is checked before the deadline, so events that arrive by the frame in
            // which time runs out are still accepted.
            if (EventLog::Count(s.awaitEvent) < s.awaitCount) {
                if (std::chrono::steady_clock::now() < s.awaitDeadline) return;
                Fail(s.awaitLine, "await: " + std::to_string(EventLog::Count(s.awaitEvent)) + " of " +
                                      std::to_string(s.awaitCount) + " '" + s.awaitEvent +
                                      "' events in time");
                return;
            }
            s.awaitEvent.clear();
        }
        // The index advances before the command runs, so that Fail and Quit can set it to the end
        // without it being changed afterwards.
        const ScriptCommand& c = s.script[s.next++];
        if (!Run(c)) return;
    }
}

// Only stores the handler and does not call it. Code that installs one after the autopilot was
// requested must check AutopilotWanted itself.
void AutomationDriver::SetAutopilotHandler(std::function<void(bool on)> handler) {
    S().autopilot = std::move(handler);
}

bool AutomationDriver::AutopilotWanted() {
    return S().autopilotWanted;
}
// Only a request to switch on is passed to the handler; false just clears the flag.
void AutomationDriver::SetAutopilotWanted(bool on) {
    S().autopilotWanted = on;
    // A handler installed before the launch options were read still hears the request.
    if (on && S().autopilot) S().autopilot(true);
}

// A second section under the same name replaces the first, and an empty function removes it.
void AutomationDriver::SetDumpSection(const std::string& name, std::function<Value()> section) {
    if (section) {
        S().sections[name] = std::move(section);
    } else {
        S().sections.erase(name);
    }
}

Value AutomationDriver::DumpState() {
    Scene& scene = SceneManager::GetActiveScene();
    Value::Object state{{"scene", scene.Name()},          {"index", scene.BuildIndex()},
                        {"frame", Time::FrameCount()},    {"time", Time::TimeAsDouble()},
                        {"timeScale", Time::TimeScale()}, {"popups", Value::Array{}}};
    // Sections are written last, so one named like a built-in entry replaces it. That is how
    // "popups", empty by default, can get its content.
    for (auto& [name, section] : S().sections) state[name] = section();
    return state;
}

// An exception thrown by a section ends up here too and makes the dump fail. The event is logged
// only after the file has been written.
bool AutomationDriver::WriteDump(const std::string& path) {
    try {
        AtomicFile::Write(path, ToJson(DumpState()).dump(2) + "\n");
        EventLog::Write("dump", {{"file", path}});
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("State dump not written: ") + e.what());
        return false;
    }
}

bool AutomationDriver::StartRecording(const std::string& path) {
    StopRecording();
    S().record = std::fopen(path.c_str(), "w");
    if (!S().record) {
        Log::Error("Cannot write the recording " + path);
        return false;
    }
    std::fprintf(S().record, "# recorded by hopscape; replay with --script and the same --seed\n");
    S().lastRecordedFrame = 1;
    Input::SetEventObserver(Record);
    return true;
}

void AutomationDriver::StopRecording() {
    if (!S().record) return;
    // The observer is detached before the file closes, so no event is recorded into a closed file.
    Input::SetEventObserver(nullptr);
    std::fclose(S().record);
    S().record = nullptr;
}

}  // namespace engine
