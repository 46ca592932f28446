#pragma once
// Plays a parkour level by itself, with a person's hands: it pushes the movement stick and
// presses the Jump button through the same input path a player uses, so the player's controller,
// the camera-relative steering and every level rule apply unchanged.
//
// It follows the first usable route of the player's current checkpoint, footprint by footprint
// (jumping at jump points, running on past the last one), climbs ladders, lets go on ziplines
// and teleports (waiting for a zipline's next handle when someone took the last), obeys the
// course's hint zones (take a size, wait for a moving part), gets itself unstuck and declines
// the lose popup. On a colour-block board it runs to the nearest cube of the safe colour and
// waits there. It reads only the game's state, so a run with a fixed seed and a fixed frame
// time plays the same way every time.
//
// The playing runs in the simulation's steps (a PhysicsStep system, before the motor's step):
// the stick, the climb, the arrival at footprints, the waits and the jumps are decided on the
// step's own state and time and handed to the player's controller (Move, Jump), so the motor
// gets them in the step they were decided in and the run is the same at every frame rate. The
// answers to popups are a person's taps, once a frame: a frame system of the Input phase
// (before the input state is applied), which also shows the last step's stick on the input's
// stick. Both outlive scene loads; scripts switch it with `autopilot on|off`.
#include <functional>
#include <string>

class Autopilot {
public:
    static constexpr int INPUT_ORDER = -50;           // after scripted input, before the state step
    static constexpr int STEP_ORDER = -200;           // first in each simulation step
    static constexpr float MIN_REACH = 0.15f;         // m from a footprint that count as there
    static constexpr float PROGRESS_STEP = 0.1f;      // m nearer that count as progress
    static constexpr float STUCK_JUMP_TIME = 2;       // s without progress before a jump
    static constexpr float STUCK_RESTART_TIME = 4;    // s without progress before the route restarts
    static constexpr float DECLINE_GIVE_UP_TIME = 3;  // s a lose popup may stay without a decline button
    static constexpr float OFFER_DECLINE_TIME = 1;    // s an offer stays up before it is declined
    static constexpr float SCALE_TOLERANCE = 0.01f;   // a size this near the hint's counts as taken
    static constexpr float SAFE_CUBE_REACH = 0.3f;    // m from a safe cube's centre that count as on it
    static constexpr float ZIPLINE_WAIT_RADIUS = 3;   // m from a zipline without a handle where it waits
    static constexpr const char* EVENT = "autopilot";

    // Takes the size a hint zone asks for; empty: the player's motor (TrySetScale).
    static inline std::function<void(float scale)> setSize;

    // Adds the frame system (once), answers the automation driver's `autopilot` switch and
    // starts on when the run asked for it.
    static void Install();
    static void SetOn(bool on);
    static bool IsOn();
    // Off, the state forgotten and the hooks back to their defaults (tests, a fresh run).
    static void Reset();

    // The route being followed ("" when none) and the footprint aimed at.
    static const std::string& RouteName();
    static int FootprintIndex();

    // The frame step: finds the player and answers popups.
    static void Step();
    // The simulation step: steers the player's motor along the route, waits and jumps.
    static void Drive();
};
