#pragma once
// Game time and real time. The frame loop advances the clock; everything else reads it.
// Game time (`time`, `deltaTime`) slows or stops with `timeScale`; unscaled time does not.
namespace engine {

class Time {
public:
    static float time();
    static double timeAsDouble();            // the same clock at full precision
    static double unscaledTimeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();            // seconds per physics step: 0.02 (50 Hz)
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);    // negative values are treated as 0
    static int frameCount();
    static float realtimeSinceStartup();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();

    // --- driven by the frame loop ---
    static void BeginFrame(float unscaledDelta);   // advances both clocks by one frame
    static bool FixedStepDue();                    // fixed time lags game time by a step or more
    static void BeginFixedStep();                  // advances fixed time by one step
    static void EndFixedSteps();
    static void SkipFixedLag();                    // fixed time catches up with game time at once
    static void Reset();                           // a fresh clock (tests, new runs)
};

}  // namespace engine
