#pragma once
// Routes pointers to the interface, once a frame in the Input phase (after Input has applied the
// frame's events, before any Update reads a control):
//   down   to the nearest IPointerDownHandler at or above the topmost hit, which captures the
//          pointer: its up, click, drag and end drag go to what it pressed, wherever it moves,
//          so one finger can hold the joystick while another turns the camera;
//   click  when the pointer comes up over the object it went down on, without a drag taken
//          by another object in between;
//   drag   to the nearest IDragHandler at the press, once the pointer has moved the drag
//          threshold (at once for handlers that ask for it);
//   enter/exit as the topmost hit under each pointer changes.
// A gesture only starts on a handler whose canvas groups are interactable; a hit inside a
// non-interactable group still stops there (it covers what is behind it). Once started, a
// gesture always gets its up and end drag, so no control is left held.
// Typed text and keys go to the selected object (a focused text field). A control with a
// `shortcut` is pressed by that virtual button ("Jump": Space) as a finger would press it.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
struct InputEvent;

class EventSystem {
public:
    // The per-frame step: this frame's pointer, text and key events, then the shortcuts.
    static void Process();
    // Forgets every pointer, capture and the selection (tests, a fresh run).
    static void Reset();

    // Pixels a pointer moves before a press becomes a drag. Setting "ui.drag_threshold", 10.
    static float PixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);

    static GameObject* CurrentSelectedGameObject();
    // Moves the selection (deselects the old object, selects the new one; null clears it).
    static void SetSelectedGameObject(GameObject* object);

    // Whether the pointer is over an interface object (a tap that should not reach the world).
    static bool IsPointerOverGameObject(int pointerId = 0);
    // Everything under the screen point, topmost first, laid out as of now.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    // The state of a pointer the event system knows; null otherwise.
    static const PointerEventData* GetPointerEventData(int pointerId);

    // Routes one raw event at once (what Process does for each of the frame's events).
    static void HandleEvent(const InputEvent& event);
};

}  // namespace engine
