/*
 * Turns one SDL event at a time into the engine's InputEvent and reports whether there is anything
 * to inject. Two function-local maps carry state between calls: which pointer id each touching
 * finger holds, and which controller handles are open. Because of them, events must arrive in
 * SDL's order, with a finger's landing before its moves and its lift. Each successful branch
 * resets the output first, so no field from an earlier event leaks into the next.
 */
#include "engine/input/internal/SdlInputTranslate.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Device.h"
#include "engine/input/InputEvent.h"

namespace engine {
namespace {

// Fingers get the smallest free pointer id from 1 up while they touch, so ids stay small and
// a later touch can reuse the id of one that ended.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> fingers;
    return fingers;
}

// Only a landing passes create as true; for other events an unknown finger gives -1. If fingers
// hold 1, 2 and 3 and the second lifts, the next finger to land gets 2. The search starts at 1
// because 0 is the mouse.
int FingerPointer(SDL_FingerID finger, bool create) {
    auto& fingers = Fingers();
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& kv) { return kv.second == id; }))
        ++id;
    fingers[finger] = id;
    return id;
}

// Holds the handles opened here, keyed by joystick instance id, since that is what SDL sends when
// a controller is removed.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> controllers;
    return controllers;
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1, so the
// clamp is needed.
float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

bool TranslateTouch(const SDL_TouchFingerEvent& t, Uint32 type, InputEvent& out) {
    bool down = type == SDL_FINGERDOWN;
    int id = FingerPointer(t.fingerId, down);
    if (id < 0) return false;  // a move or lift of a finger we never saw land
    out = InputEvent{};
    out.type = down ? InputEventType::PointerDown
                    : (type == SDL_FINGERUP ? InputEventType::PointerUp : InputEventType::PointerMove);
    out.pointerId = id;
    // SDL gives finger positions as fractions of the window, so 0.25 on a screen 1920 wide becomes
    // pixel 480.
    out.x = t.x * static_cast<float>(Device::ScreenWidth());
    out.y = t.y * static_cast<float>(Device::ScreenHeight());
    // The id is freed only after it has been copied into the event, so the lift still names the
    // right pointer.
    if (type == SDL_FINGERUP) Fingers().erase(t.fingerId);
    return true;
}

}  // namespace

bool SdlInputTranslate(const SDL_Event& event, InputEvent& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also sends mouse events made up from touches; letting them through would report
            // one finger twice, as pointer 0 and as its own id.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            out = InputEvent{};
            out.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            out.x = static_cast<float>(event.button.x);
            out.y = static_cast<float>(event.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            // The reset leaves pointerId at 0, which is the mouse.
            out = InputEvent{};
            out.type = InputEventType::PointerMove;
            out.x = static_cast<float>(event.motion.x);
            out.y = static_cast<float>(event.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return TranslateTouch(event.tfinger, event.type, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            // SDL returns an empty string for a key without a name, and Input looks keys up by
            // name, so such a key is dropped.
            if (!name || !*name) return false;
            out = InputEvent{};
            out.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            out.key = name;
            out.repeat = event.key.repeat != 0;
            return true;
        }
        case SDL_TEXTINPUT:
            out = InputEvent{};
            out.type = InputEventType::TextInput;
            out.text = event.text.text;
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            int axis = event.caxis.axis;
            if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return false;
            out = InputEvent{};
            out.type = InputEventType::Axis;
            out.axis = axis;  // SDL's order is ours: left x, left y, right x, right y, triggers
            float v = AxisValue(event.caxis.value);
            bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
            out.value = vertical ? -v : v;  // SDL's sticks point y down
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out = InputEvent{};
            out.type = InputEventType::Button;
            out.button = event.cbutton.button;  // SDL_CONTROLLER_BUTTON_A (south) is 0
            out.value = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index, not an instance id, so the instance id
            // has to be asked from the opened controller before it can serve as the map key.
            // Nothing is reported to the game.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                Controllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            return false;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here which is the instance id, matching the map key. The handle is closed before its
            // entry goes.
            auto it = Controllers().find(event.cdevice.which);
            if (it != Controllers().end()) {
                SDL_GameControllerClose(it->second);
                Controllers().erase(it);
            }
            // Reported even when the controller was not in the map, so held sticks and buttons are
            // let go either way.
            out = InputEvent{};
            out.type = InputEventType::ControllerRemoved;
            return true;
        }
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED comes for size changes made by the program as well as by the user,
            // unlike SDL's RESIZED event.
            if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
            out = InputEvent{};
            out.type = InputEventType::WindowResized;
            out.width = event.window.data1;
            out.height = event.window.data2;
            return true;
        case SDL_QUIT:
            out = InputEvent{};
            out.type = InputEventType::Quit;
            return true;
        default:
            return false;
    }
}

}  // namespace engine
