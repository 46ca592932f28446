/*
 * Gathers input events and turns them, once per frame step, into the state that game code polls.
 * Inject queues an event and makes sure Advance is registered with the runtime's Input phase;
 * Advance drops the previous step's edges, applies the queue in order, then derives the stick, the
 * camera drag and the virtual buttons from the result. An event injected after a step therefore
 * shows up at the next one. Everything lives in the single InputState behind S(), where the
 * player's remaps are kept apart from the bindings so that they also win over bindings made later.
 */
#include "engine/input/Input.h"

// Sections: state | helpers | applying events | virtual controls | public API

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Device.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Axes 0 and 1 feed the virtual stick, 2 and 3 the camera drag; the others are read through
// GetAxis alone.
constexpr int AXIS_COUNT = 6;

// held lasts from press to release, while down and up mark edges within one step. A tap that
// begins and ends inside a step leaves both edges set and held false.
struct Flags {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct Binding {
    std::vector<std::string> keys;  // lower case
    std::vector<int> buttons;
    // The virtual button's state, worked out by each frame's step; none before its first step,
    // where scripted presses of the name answer (FindVirtual). Kept with the binding so that
    // binding a button in play (a popup's first showing) leaves the step nothing to add.
    Flags state;
    bool stepped = false;
};

// An absent part leaves the given binding alone; an empty list is a remap to nothing.
struct Remap {
    std::optional<std::vector<std::string>> keys;  // lower case
    std::optional<std::vector<int>> buttons;
};

// ---------------------------------------------------------------- state

struct InputState {
    bool installed = false;
    // Injected but not yet applied; Advance takes the whole list at once.
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frameEvents;
    std::vector<InputEvent> spareQueue;           // last frame's queue, emptied, for its storage
    std::unordered_map<std::string, Flags> keys;  // by lower-case name
    std::vector<PointerState> pointers;
    std::array<float, AXIS_COUNT> axes{};
    std::array<Flags, CONTROLLER_BUTTON_COUNT> buttons{};
    // std::less<> lets the getters search with a string_view without building a string.
    std::map<std::string, Binding, std::less<>> bindings;
    std::map<std::string, Remap, std::less<>> remaps;
    // Keyed by the name exactly as the event gives it, not lower-cased like keys.
    std::map<std::string, Flags, std::less<>> scriptedButtons;
    Vector2 scriptedStick;
    VirtualStick stick;
    Vector2 cameraDrag;
    bool textInputActive = false;
    std::function<void(const InputEvent&)> observer;
};

InputState& S() {
    static InputState s;
    return s;
}

// ---------------------------------------------------------------- helpers

std::string Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Binds `name`, with the player's remapped parts in place of the given ones. The button's
// state stays: one rebound while held is still held.
void SetBinding(const std::string& name, std::vector<std::string> keys, std::vector<int> buttons) {
    if (auto it = S().remaps.find(name); it != S().remaps.end()) {
        if (it->second.keys) keys = *it->second.keys;
        if (it->second.buttons) buttons = *it->second.buttons;
    }
    Binding& binding = S().bindings[name];
    binding.keys = std::move(keys);
    binding.buttons = std::move(buttons);
}

void DefaultBindings() {
    S().bindings.clear();
    // Goes through SetBinding, so a remap of the jump button applies to its default too.
    SetBinding(std::string(JUMP_BUTTON), {"space"}, {0});
}

const Flags* FindKey(std::string_view name) {
    auto it = S().keys.find(Lower(name));
    return it == S().keys.end() ? nullptr : &it->second;
}

// Skips the lower-casing of FindKey, so callers must pass a lower-case name.
bool KeyHeld(const char* lowerName) {
    auto it = S().keys.find(lowerName);
    return it != S().keys.end() && it->second.held;
}

// The result points into the pointers vector, so adding or erasing a pointer invalidates it.
PointerState* FindPointer(int id) {
    for (auto& p : S().pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// A stick reading with a radial dead zone: below it nothing, above it the rest of the range
// stretched back to 0..1 so small pushes still start gently.
Vector2 ApplyDeadZone(Vector2 v, float deadZone) {
    float m = v.Magnitude();
    // The second test matters when the dead zone is 0: a centred stick would otherwise divide by
    // zero below.
    if (m <= deadZone || m <= 0) return Vector2::Zero();
    // With a dead zone of 0.2, a reading of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The cap is for
    // diagonals, whose length can exceed 1.
    float scaled = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
    return v * (scaled / m);
}

Vector2 ClampUnit(Vector2 v) {
    float m = v.Magnitude();
    return m > 1.0f ? v / m : v;
}

// The upper limit of 0.95 keeps the divisor 1 - deadZone in ApplyDeadZone above zero, whatever the
// setting says.
float ControllerDeadZone() {
    return std::clamp(static_cast<float>(Settings::GetDouble("input.stick_dead_zone", 0.2)), 0.0f, 0.95f);
}

// ---------------------------------------------------------------- applying events

void PressFlags(Flags& f) {
    // A press of something already held is no new edge, so repeated down events do not fire twice.
    if (!f.held) f.down = true;
    f.held = true;
}

void ReleaseFlags(Flags& f) {
    if (f.held) f.up = true;
    f.held = false;
}

void ApplyPointer(const InputEvent& e) {
    Vector2 pos = Input::WindowToScreen(e.x, e.y);
    PointerState* p = FindPointer(e.pointerId);
    if (!p) {
        if (e.type == InputEventType::PointerUp) return;  // nothing was down
        S().pointers.push_back(PointerState{e.pointerId, pos, {}, pos, false, false, false});
        p = &S().pointers.back();
    }
    // Adds up over the step: moves from 10 to 13 and on to 18 leave a delta of 8.
    p->delta = p->delta + (pos - p->position);
    p->position = pos;
    if (e.type == InputEventType::PointerDown) {
        p->held = true;
        p->down = true;
        p->pressPosition = pos;
    } else if (e.type == InputEventType::PointerUp && p->held) {
        // The entry stays in the list so that up can be read this step; ForgetLastFrame removes it
        // at the next one.
        p->held = false;
        p->up = true;
    }
}

void Apply(const InputEvent& e) {
    InputState& s = S();
    switch (e.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
            ApplyPointer(e);
            break;
        case InputEventType::KeyDown:
            // Auto-repeat is skipped before the lookup, so it neither creates an entry nor presses
            // a key.
            if (!e.repeat) PressFlags(s.keys[Lower(e.key)]);
            break;
        case InputEventType::KeyUp:
            ReleaseFlags(s.keys[Lower(e.key)]);
            break;
        case InputEventType::Axis:
            if (e.axis >= 0 && e.axis < AXIS_COUNT) s.axes[e.axis] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case InputEventType::Button:
            if (e.button >= 0 && e.button < CONTROLLER_BUTTON_COUNT) {
                if (e.value > 0.5f) {
                    PressFlags(s.buttons[e.button]);
                } else {
                    ReleaseFlags(s.buttons[e.button]);
                }
            }
            break;
        case InputEventType::ControllerRemoved:
            s.axes.fill(0);
            // Releases every button as if let go, so nothing stays held once the controller is
            // gone; those that were held report up.
            for (auto& b : s.buttons) ReleaseFlags(b);
            break;
        case InputEventType::VirtualStick:
            // Clamped per axis, then by length, so (1, 1) becomes about (0.71, 0.71). The stick
            // keeps this value until another such event, as ForgetLastFrame does not reset it.
            s.scriptedStick = ClampUnit({std::clamp(e.x, -1.0f, 1.0f), std::clamp(e.y, -1.0f, 1.0f)});
            break;
        case InputEventType::VirtualButton:
            if (e.value > 0.5f) {
                PressFlags(s.scriptedButtons[e.key]);
            } else {
                ReleaseFlags(s.scriptedButtons[e.key]);
            }
            break;
        case InputEventType::TextInput:
        case InputEventType::WindowResized:
        case InputEventType::Quit:
            break;  // read from FrameEvents by whoever needs them
    }
}

// Clears the one-step edges and drops what is no longer held. It must run before new events are
// applied, or it would wipe their edges too.
void ForgetLastFrame() {
    InputState& s = S();
    s.frameEvents.clear();
    // Pointer 0 is kept even when not held, because MousePosition reads its position between
    // clicks.
    std::erase_if(s.pointers, [](const PointerState& p) { return p.id != 0 && !p.held; });
    for (auto& p : s.pointers) {
        p.down = p.up = false;
        p.delta = Vector2::Zero();
    }
    std::erase_if(s.keys, [](const auto& kv) { return !kv.second.held; });
    for (auto& [name, f] : s.keys) f.down = f.up = false;
    for (auto& b : s.buttons) b.down = b.up = false;
    std::erase_if(s.scriptedButtons, [](const auto& kv) { return !kv.second.held; });
    for (auto& [name, f] : s.scriptedButtons) f.down = f.up = false;
}

// ---------------------------------------------------------------- virtual controls

void UpdateVirtualControls() {
    InputState& s = S();
    bool keyboard = !s.textInputActive;

    Vector2 keys;
    if (keyboard) {
        // Opposite keys cancel out, and normalizing below keeps a diagonal from being longer than
        // a straight push.
        keys.x = (KeyHeld("d") || KeyHeld("right") ? 1.0f : 0.0f) -
                 (KeyHeld("a") || KeyHeld("left") ? 1.0f : 0.0f);
        keys.y =
            (KeyHeld("w") || KeyHeld("up") ? 1.0f : 0.0f) - (KeyHeld("s") || KeyHeld("down") ? 1.0f : 0.0f);
        keys = keys.Normalized();
    }
    float deadZone = ControllerDeadZone();
    Vector2 pad = ApplyDeadZone({s.axes[0], s.axes[1]}, deadZone);
    // Keyboard, controller and scripted stick add up, and the sum is held to length 1.
    Vector2 total = ClampUnit(keys + pad + s.scriptedStick);
    s.stick = VirtualStick{total.x, total.y};

    float speed =
        static_cast<float>(Settings::GetDouble("input.camera_stick_speed", 900.0));  // px/s at full tilt
    // A rate times the step's duration gives pixels: full tilt at 900 over 0.02 s is 18 px.
    s.cameraDrag = ApplyDeadZone({s.axes[2], s.axes[3]}, deadZone) * (speed * Time::UnscaledDeltaTime());

    for (auto& [name, binding] : s.bindings) {
        bool held = false, wentDown = false;
        // Merges all sources of one button: it is held while any of them is.
        auto source = [&](const Flags& f) {
            held = held || f.held;
            wentDown = wentDown || f.down;
        };
        // While text is being entered keys are left out, so a virtual button held by a key alone
        // is released at the next step.
        if (keyboard) {
            for (const auto& key : binding.keys) {
                auto it = s.keys.find(key);
                if (it != s.keys.end()) source(it->second);
            }
        }
        for (int b : binding.buttons) {
            if (b >= 0 && b < CONTROLLER_BUTTON_COUNT) source(s.buttons[b]);
        }
        auto scripted = s.scriptedButtons.find(name);
        if (scripted != s.scriptedButtons.end()) source(scripted->second);

        Flags& v = binding.state;
        binding.stepped = true;
        bool wasHeld = v.held;
        // wentDown catches a tap inside one step: held is already false, yet down and up are both
        // reported. With the button already held, a second source pressing it gives no new down,
        // and up waits until the last source lets go.
        v.down = !wasHeld && (held || wentDown);
        v.up = (wasHeld || v.down) && !held;
        v.held = held;
    }
}

// Before a binding's first step its state is still blank, so scripted presses of the name answer
// instead.
const Flags* FindVirtual(std::string_view name) {
    auto it = S().bindings.find(name);
    if (it != S().bindings.end() && it->second.stepped) return &it->second.state;
    // A name nobody bound still answers for scripted presses of it.
    auto scripted = S().scriptedButtons.find(name);
    return scripted == S().scriptedButtons.end() ? nullptr : &scripted->second;
}

}  // namespace

// ---------------------------------------------------------------- public API

void Input::Inject(const InputEvent& event) {
    Install();
    S().queue.push_back(event);
}

void Input::Install() {
    if (S().installed) return;
    // The flag keeps later calls from registering Advance a second time.
    S().installed = true;
    if (S().bindings.empty()) DefaultBindings();
    Runtime::I().AddSystem(FramePhase::Input, Advance, INPUT_ORDER_STATE);
}

void Input::Advance() {
    if (S().bindings.empty()) DefaultBindings();
    ForgetLastFrame();
    // The two lists trade places every frame, so both keep their storage.
    std::vector<InputEvent> events;
    // Taking the list out first means an event injected by the observer lands in the queue for the
    // next step and does not grow the list being walked.
    events.swap(S().queue);
    S().queue.swap(S().spareQueue);
    for (const auto& e : events) {
        Apply(e);
        S().frameEvents.push_back(e);
        // The observer sees raw key and pointer state with this event applied, but virtual buttons
        // and the stick still from the previous step.
        if (S().observer) S().observer(e);
    }
    // Clearing keeps the capacity, which the swap below saves for the next step.
    events.clear();
    S().spareQueue.swap(events);
    UpdateVirtualControls();
}

// Drops everything, including remaps, queued events and the observer. Only installed is carried
// over, so that the next Inject does not register Advance again.
void Input::Reset() {
    bool installed = S().installed;
    S() = InputState{};
    S().installed = installed;
    DefaultBindings();
}

bool Input::GetKey(std::string_view name) {
    const Flags* f = FindKey(name);
    return f && f->held;
}
bool Input::GetKeyDown(std::string_view name) {
    const Flags* f = FindKey(name);
    return f && f->down;
}
bool Input::GetKeyUp(std::string_view name) {
    const Flags* f = FindKey(name);
    return f && f->up;
}

bool Input::GetButton(std::string_view name) {
    const Flags* f = FindVirtual(name);
    return f && f->held;
}
bool Input::GetButtonDown(std::string_view name) {
    const Flags* f = FindVirtual(name);
    return f && f->down;
}
bool Input::GetButtonUp(std::string_view name) {
    const Flags* f = FindVirtual(name);
    return f && f->up;
}

void Input::BindButton(std::string name, std::vector<std::string> keys, std::vector<int> controllerButtons) {
    // The defaults must go in first: once any binding exists the map is no longer empty, and the
    // jump button would not get its default from the later checks.
    if (S().bindings.empty()) DefaultBindings();
    for (auto& k : keys) k = Lower(k);
    SetBinding(name, std::move(keys), std::move(controllerButtons));
}

void Input::RemapButton(std::string name, std::optional<std::vector<std::string>> keys,
                        std::optional<std::vector<int>> controllerButtons) {
    if (S().bindings.empty()) DefaultBindings();
    if (keys)
        for (auto& k : *keys) k = Lower(k);
    // Parts merge with an earlier remap: remapping only the keys now keeps buttons remapped
    // before.
    Remap& remap = S().remaps[name];
    if (keys) remap.keys = std::move(keys);
    if (controllerButtons) remap.buttons = std::move(controllerButtons);
    auto it = S().bindings.find(name);
    if (it == S().bindings.end()) {
        // Not bound yet, so only the remapped parts fill it. A later BindButton supplies the rest,
        // and the stored remap still wins there.
        SetBinding(name, {}, {});
    } else {
        SetBinding(name, it->second.keys, it->second.buttons);
    }
}

std::vector<std::string> Input::BoundKeys(std::string_view name) {
    if (S().bindings.empty()) DefaultBindings();
    auto it = S().bindings.find(name);
    return it == S().bindings.end() ? std::vector<std::string>{} : it->second.keys;
}

std::vector<int> Input::BoundControllerButtons(std::string_view name) {
    if (S().bindings.empty()) DefaultBindings();
    auto it = S().bindings.find(name);
    return it == S().bindings.end() ? std::vector<int>{} : it->second.buttons;
}

VirtualStick Input::Stick() {
    return S().stick;
}
Vector2 Input::CameraDrag() {
    return S().cameraDrag;
}

// A view of the live list, which the next step changes; copy what must last longer.
const std::vector<PointerState>& Input::Pointers() {
    return S().pointers;
}
const PointerState* Input::GetPointer(int id) {
    return FindPointer(id);
}

// Id 0 is the mouse, so it is left out of the count.
int Input::TouchCount() {
    return static_cast<int>(std::count_if(S().pointers.begin(), S().pointers.end(),
                                          [](const PointerState& p) { return p.id != 0 && p.held; }));
}

Vector2 Input::MousePosition() {
    const PointerState* p = FindPointer(0);
    return p ? p->position : Vector2::Zero();
}

// The value as received, clamped to -1..1 but without the dead zone that Stick and CameraDrag
// apply.
float Input::GetAxis(int axis) {
    return axis >= 0 && axis < AXIS_COUNT ? S().axes[axis] : 0.0f;
}
bool Input::GetControllerButton(int button) {
    return button >= 0 && button < CONTROLLER_BUTTON_COUNT && S().buttons[button].held;
}

// Holds the latest step's events in order and is emptied when the next step begins.
const std::vector<InputEvent>& Input::FrameEvents() {
    return S().frameEvents;
}

// Window y grows downwards and screen y upwards: with a height of 720, window y 20 becomes 700.
// ScreenToWindow is the same flip back.
Vector2 Input::WindowToScreen(float x, float y) {
    return {x, static_cast<float>(Device::ScreenHeight()) - y};
}
Vector2 Input::ScreenToWindow(Vector2 screen) {
    return {screen.x, static_cast<float>(Device::ScreenHeight()) - screen.y};
}

// Virtual buttons and the stick follow at the next step. GetKey and its edge versions ignore this
// flag.
void Input::SetTextInputActive(bool active) {
    S().textInputActive = active;
}
bool Input::TextInputActive() {
    return S().textInputActive;
}

// Replaces the previous observer; an empty function turns observing off.
void Input::SetEventObserver(std::function<void(const InputEvent&)> observer) {
    S().observer = std::move(observer);
}

}  // namespace engine
