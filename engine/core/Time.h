#pragma once
// Game time and real time. The frame loop advances the clock; everything else reads it.
// Game time (`time`, `deltaTime`) slows or stops with `timeScale`; unscaled time does not.
//
// The simulation (physics, characters, the obstacles that move bodies) advances in fixed steps
// of FixedDeltaTime, as many per frame as it takes for the fixed clock to reach the frame's game
// time, so it leads the frame by less than one step. Inside a step (InFixedTimeStep) the game
// clock reads as the fixed clock: GetTime is the step's time and DeltaTime the step's length.
// What a frame draws lies between the last two steps, InterpolationAlpha of the way.
namespace engine {

class Time {
public:
    static float GetTime();
    static double TimeAsDouble();  // the same clock at full precision
    static double UnscaledTimeAsDouble();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();  // seconds per simulation step: 1/60 (60 Hz)
    static float FixedTime();
    static int FixedStepCount();  // steps run since the clock started
    // Where this frame's game time lies between the last two steps: 0 at the one before the
    // last, 1 at the last.
    static float InterpolationAlpha();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are treated as 0
    static int FrameCount();
    static float RealtimeSinceStartup();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedTimeStep();

    // --- driven by the frame loop ---
    static void BeginFrame(float unscaledDelta);  // advances both clocks by one frame
    static bool FixedStepDue();                   // fixed time has not reached game time yet
    static void BeginFixedStep();                 // advances fixed time by one step
    static void EndFixedSteps();
    static void SkipFixedLag();  // fixed time catches up with game time at once
    static void Reset();         // a fresh clock (tests, new runs)
};

}  // namespace engine
