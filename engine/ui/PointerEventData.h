#pragma once
// What the event system tells a handler about one pointer (the mouse, a finger, a scripted
// pointer, a control's shortcut). Positions and deltas are screen pixels, origin bottom-left,
// y up: an upward drag has a positive delta.y.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

// Pointer ids the event system makes up: shortcuts of controls and the controller's stick.
inline constexpr int SHORTCUT_POINTER_ID = -2;
inline constexpr int STICK_POINTER_ID = -3;

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    // Movement since the last event of this pointer. The first drag event of a gesture carries
    // the whole movement since the press, so the drag events of a gesture add up to it.
    Vector2 delta;
    Vector2 pressPosition;

    Ref<GameObject> pointerEnter;           // the topmost object under the pointer
    Ref<GameObject> pointerCurrentRaycast;  // the same, as of this event
    Ref<GameObject> pointerPressRaycast;    // the topmost object where it went down
    Ref<GameObject> pointerPress;           // got the down; gets the up and maybe the click
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;  // the drag handler chosen at the press

    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may clear it in OnInitializePotentialDrag to start dragging at once (joysticks,
    // sliders, scroll views) instead of after the drag threshold.
    bool useDragThreshold = true;
    bool held = false;

    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
