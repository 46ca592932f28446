#pragma once
// The game's view of the player's hands: keys, pointers (mouse and touches), the game
// controller, and the virtual controls built on them (the movement stick, named buttons such
// as "Jump", and the camera drag of the controller's right stick).
//
// Sources (the window, scripted input) call Inject at any time; the events are applied once a
// frame, in the Input phase, so every reader of a frame sees the same state. "Down" and "Up"
// hold for the one frame in which the change was applied.
//
// Coordinates: InputEvent carries window pixels (origin top-left, y down) as the platform gives
// them; everything Input reports is in screen pixels with the origin at the bottom-left and y
// up, as the UI and the cameras use.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/VirtualStick.h"
#include "engine/math/Vector.h"

namespace engine {

// Order of the Input phase (Runtime::AddSystem(FramePhase::Input, ..., order)).
inline constexpr int INPUT_ORDER_SOURCES = -100;  // the window's event poll and scripted input inject
inline constexpr int INPUT_ORDER_STATE = 0;       // Input applies the queued events
inline constexpr int INPUT_ORDER_UI = 100;        // the UI's event system routes the pointers

// Controller buttons are numbered 0 .. CONTROLLER_BUTTON_COUNT - 1 (SDL's game controller order).
inline constexpr int CONTROLLER_BUTTON_COUNT = 32;

// The name of the virtual jump button: Space on the keyboard, the controller's south button.
inline constexpr std::string_view JUMP_BUTTON = "Jump";

struct PointerState {
    int id = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 delta;          // movement during this frame
    Vector2 pressPosition;  // where it last went down
    bool held = false;      // touching, or the mouse button is down
    bool down = false;      // went down this frame
    bool up = false;        // went up this frame
};

class Input {
public:
    // Queues an event for the next application (this frame's, when called before the Input
    // phase's state step). Installs the per-frame step on first use.
    static void Inject(const InputEvent& event);
    // Adds the per-frame step to the Input phase (once; later calls do nothing).
    static void Install();
    // The per-frame step: forgets last frame's downs and ups, then applies the queued events.
    static void Advance();
    // Forgets every state and queued event (tests, a fresh run). Bindings return to defaults.
    static void Reset();

    // --- keys, by SDL's key name, any letter case ("Escape", "P", "Space", "Left") ---
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // --- virtual buttons ("Jump") ---
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Binds a virtual button to keys and controller buttons, replacing its earlier binding.
    // A part the player remapped (RemapButton) stays as the player set it.
    static void BindButton(std::string name, std::vector<std::string> keys,
                           std::vector<int> controllerButtons);
    // The player's own keys and/or controller buttons for a virtual button: they replace that
    // part of its binding now and whenever the button is bound again; a part left empty
    // (nullopt) keeps the default. Forgotten by Reset.
    static void RemapButton(std::string name, std::optional<std::vector<std::string>> keys,
                            std::optional<std::vector<int>> controllerButtons);
    // The keys (lower case) and controller buttons bound to a virtual button; empty when unbound.
    static std::vector<std::string> BoundKeys(std::string_view name);
    static std::vector<int> BoundControllerButtons(std::string_view name);

    // The movement stick: WASD and the arrows, the controller's left stick and scripted values,
    // added up and kept within the unit circle.
    static VirtualStick Stick();
    // This frame's camera drag from the controller's right stick, in pixels (y up), as a finger
    // dragging on the screen would give it.
    static Vector2 CameraDrag();

    // --- pointers ---
    // Pointers that are held or changed this frame (the mouse stays listed once it has moved).
    static const std::vector<PointerState>& Pointers();
    static const PointerState* GetPointer(int id);
    static int TouchCount();  // held pointers other than the mouse
    static Vector2 MousePosition();

    // --- game controller ---
    static float GetAxis(int axis);  // -1..1, sticks y up, before any dead zone
    static bool GetControllerButton(int button);

    // The events applied this frame, in arrival order (pointer coordinates as injected). The
    // UI's event system reads pointers, typed text and keys from here.
    static const std::vector<InputEvent>& FrameEvents();
    // Window pixels (y down) to screen pixels (y up) and back, for the current screen height.
    static Vector2 WindowToScreen(float x, float y);
    static Vector2 ScreenToWindow(Vector2 screen);

    // While a text field has the focus, the keyboard types instead of steering: WASD, the
    // arrows and Space stop driving the stick and the virtual buttons. Keys still read as keys.
    static void SetTextInputActive(bool active);
    static bool TextInputActive();

    // Told of every event as it is applied (the recorder of a run). Empty to stop.
    static void SetEventObserver(std::function<void(const InputEvent&)> observer);
};

}  // namespace engine
