#pragma once
// Game time and real time. The frame loop advances the clock; everything else reads it.
// Game time (`time`, `deltaTime`) slows or stops with `timeScale`; unscaled time does not.
namespace engine {

class Time {
public:
    static float GetTime();
    static double TimeAsDouble();  // the same clock at full precision
    static double UnscaledTimeAsDouble();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();  // seconds per physics step: 0.02 (50 Hz)
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are treated as 0
    static int FrameCount();
    static float RealtimeSinceStartup();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedTimeStep();

    // --- driven by the frame loop ---
    static void BeginFrame(float unscaledDelta);  // advances both clocks by one frame
    static bool FixedStepDue();                   // fixed time lags game time by a step or more
    static void BeginFixedStep();                 // advances fixed time by one step
    static void EndFixedSteps();
    static void SkipFixedLag();  // fixed time catches up with game time at once
    static void Reset();         // a fresh clock (tests, new runs)
};

}  // namespace engine
