#pragma once
// Raw input as the platform delivers it: pointers (mouse and touch share one shape), keys, and
// game-controller axes and buttons. The window feeds these to Input; scripted runs feed the same.
#include <cstdint>
#include <string>

namespace engine {

enum class InputEventType {
    PointerDown,  // a finger touches, or a mouse button goes down
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,  // typed text (UTF-8) for focused text fields
    Axis,       // a game-controller stick or trigger moved
    Button,     // a game-controller button
    WindowResized,
    Quit,
    // Scripts and recordings set the virtual controls directly, so a replay gives exactly the
    // values that were recorded (no controller dead zone in between).
    VirtualStick,       // x, y: the stick value in -1..1 (y up); holds until the next one
    VirtualButton,      // key: the button's name ("Jump"); value 1 pressed, 0 released
    ControllerRemoved,  // a game controller was unplugged: its sticks and buttons let go
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;          // 0 the mouse; touches get their own ids
    float x = 0, y = 0;         // pixels, origin at the top-left of the window
    std::string key;            // key name as SDL names it ("W", "Space", "Escape", "Left"...)
    std::string text;           // TextInput
    int axis = 0;               // Axis: 0 left x, 1 left y, 2 right x, 3 right y, 4/5 triggers
    float value = 0;            // Axis value in -1..1 (sticks: y up), Button 1 down / 0 up
    int button = 0;             // Button index (0 = south/A)
    int width = 0, height = 0;  // WindowResized
    bool repeat = false;        // KeyDown sent again by the keyboard's auto-repeat
};

}  // namespace engine
