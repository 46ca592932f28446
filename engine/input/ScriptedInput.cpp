/*
 * Keeps a schedule of input events by frame number and hands the due ones to Input just before
 * Input applies its own queue. The gesture calls break a tap, key press, jump or drag into single
 * events and pass them to Queue, which installs the per-frame step on first use. Play then takes
 * out whatever is due by the current frame count. The schedule is one function-local static, so
 * all callers share it.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct ScriptState {
    bool installed = false;
    // Frame -> events in the order they were queued; a multimap keeps that order per frame.
    std::multimap<int, InputEvent> pending;
};

ScriptState& S() {
    static ScriptState s;
    return s;
}

// The conversion uses the screen height at queueing time, not at playing time, because InputEvent
// carries window pixels with y down.
InputEvent PointerAt(InputEventType type, int id, Vector2 screen) {
    Vector2 w = Input::ScreenToWindow(screen);
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = w.x;
    e.y = w.y;
    return e;
}

}  // namespace

void ScriptedInput::Install() {
    if (S().installed) return;
    S().installed = true;
    Input::Install();
    // The negative order puts Play ahead of Input's state step, so an event for frame N is also
    // applied in frame N.
    Runtime::I().AddSystem(FramePhase::Input, Play, INPUT_ORDER_SOURCES);
}

void ScriptedInput::Queue(int frame, InputEvent event) {
    Install();
    S().pending.emplace(frame, std::move(event));
}

void ScriptedInput::Stick(int frame, float x, float y) {
    InputEvent e;
    e.type = InputEventType::VirtualStick;
    e.x = x;
    e.y = y;
    Queue(frame, e);
}

void ScriptedInput::Jump(int frame) {
    InputEvent e;
    e.type = InputEventType::VirtualButton;
    e.key = std::string(JUMP_BUTTON);
    e.value = 1;
    Queue(frame, e);
    e.value = 0;
    Queue(frame + 1, e);
}

void ScriptedInput::Drag(int frame, Vector2 delta, int steps, std::optional<Vector2> origin) {
    if (steps < 1) throw ArgumentOutOfRangeException("steps", "A drag needs at least one step.");
    // The screen size is read now: the gesture is planned for the screen the script sees.
    Vector2 start = origin.value_or(Vector2(Device::ScreenWidth() * 0.5f, Device::ScreenHeight() * 0.5f));
    Queue(frame, PointerAt(InputEventType::PointerDown, SCRIPTED_DRAG_POINTER, start));
    for (int i = 1; i <= steps; ++i) {
        // Dividing as floats keeps the fractions: 4 steps over a delta of 100 give offsets 25, 50,
        // 75 and 100. Queued at frame 10, the finger lands at 10, moves in 11 to 14 and lifts at
        // 15.
        Vector2 at = start + delta * (static_cast<float>(i) / static_cast<float>(steps));
        Queue(frame + i, PointerAt(InputEventType::PointerMove, SCRIPTED_DRAG_POINTER, at));
    }
    Queue(frame + steps + 1, PointerAt(InputEventType::PointerUp, SCRIPTED_DRAG_POINTER, start + delta));
}

void ScriptedInput::Tap(int frame, Vector2 screenPoint) {
    Queue(frame, PointerAt(InputEventType::PointerDown, SCRIPTED_TAP_POINTER, screenPoint));
    Queue(frame + 1, PointerAt(InputEventType::PointerUp, SCRIPTED_TAP_POINTER, screenPoint));
}

void ScriptedInput::Key(int frame, const std::string& name) {
    if (name.empty()) throw ArgumentException("A key needs a name.", "name");
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = name;
    Queue(frame, e);
    e.type = InputEventType::KeyUp;
    Queue(frame + 1, e);
}

int ScriptedInput::PendingCount() {
    return static_cast<int>(S().pending.size());
}

int ScriptedInput::LastFrame() {
    return S().pending.empty() ? 0 : S().pending.rbegin()->first;
}

void ScriptedInput::Clear() {
    S().pending.clear();
}

void ScriptedInput::Play() {
    int now = Time::FrameCount();
    auto& pending = S().pending;
    // upper_bound includes now itself and every earlier frame, so late events still play, earliest
    // frame first.
    auto end = pending.upper_bound(now);
    std::vector<InputEvent> due;
    for (auto it = pending.begin(); it != end; ++it) due.push_back(std::move(it->second));
    // Due events leave the schedule before any is injected, so none can play twice.
    pending.erase(pending.begin(), end);
    for (const auto& e : due) Input::Inject(e);
}

}  // namespace engine
