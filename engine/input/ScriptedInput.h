#pragma once
// A source of input that plays events at given frames, for headless runs, replays and tests.
// What it queues for frame N reaches Input in the Input phase of the frame whose
// Time::FrameCount() is N (a frame already past plays at the next frame, nothing is dropped).
//
// Gestures take a person's time: a tap or a key is held for one frame, a drag moves over
// several frames. Screen points are in screen pixels (origin bottom-left, y up), as the UI
// reports the places of its objects.
#include <optional>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

namespace engine {

// Pointer ids of scripted gestures, apart from the mouse (0) and real touches (1, 2, ...), so
// a script can tap while it drags and a replay does not disturb a real mouse.
inline constexpr int SCRIPTED_TAP_POINTER = 1000;
inline constexpr int SCRIPTED_DRAG_POINTER = 1001;

class ScriptedInput {
public:
    // Adds the per-frame step to the Input phase (once). The queueing calls do it themselves.
    static void Install();

    // The movement stick takes (x, y) in -1..1 from frame on, until the next Stick.
    static void Stick(int frame, float x, float y);
    // The "Jump" virtual button goes down at frame and up one frame later.
    static void Jump(int frame);
    // A finger lands at `origin` (the middle of the screen when absent), moves by `delta`
    // pixels in `steps` even frames and lifts one frame after: the moves add up to `delta`.
    static void Drag(int frame, Vector2 delta, int steps = 10, std::optional<Vector2> origin = std::nullopt);
    // A finger goes down at the point at frame and up at the same point one frame later.
    static void Tap(int frame, Vector2 screenPoint);
    // The key goes down at frame and up one frame later.
    static void Key(int frame, const std::string& name);
    // Any raw event, at frame.
    static void Queue(int frame, InputEvent event);

    // Events not yet played, and the last frame that has one (0 when none).
    static int PendingCount();
    static int LastFrame();
    // Drops every queued event.
    static void Clear();

    // The per-frame step: injects this frame's events into Input.
    static void Play();
};

}  // namespace engine
