#pragma once
// The application's one-time start-up: the profile, the cheat console, frame rate and quality,
// the reference data, sound settings. Any scene may be opened first (the start-up scene, or a
// level straight from the command line): each scene's UI manager calls Init, and only the
// first call does anything.
#include <functional>

class RefData;

class App {
public:
    static constexpr int FRAME_RATE = 60;
    static constexpr int LOW_MEMORY_FRAME_RATE = 30;
    static constexpr int LOW_MEMORY_MB = 2200;      // below: 30 fps and quality 0
    static constexpr int HIGH_MEMORY_MB = 8800;     // above: quality 2
    static constexpr int NO_MEMORY_REPORT_MB = 10;  // at or below: the device reported nothing real
    static constexpr const char* QUALITY_SETTING = "render.quality";

    // Starts the run's services (remote values, analytics, ads) at the end of Init. Set by the
    // shell; empty in tests of the start-up alone.
    static inline std::function<void()> startServices;

    static bool Initialized() { return initialized; }
    static void Init(const RefData& refData);
    // The frame rate and quality preset for this device's memory; the setting "render.quality"
    // (0, 1 or 2) chooses the preset whatever the memory.
    static void SetFrameRateAndQualityLevel();
    // Switches the log on and opens the developer console (cheat mode).
    static void CreateLog();
    // Shows or hides the developer console, when one was created.
    static void SetActiveDebugConsole();
    static bool HasDebugConsole() { return debugConsole; }

    // The quality preset chosen (0 low, 1 default, 2 high).
    static int QualityLevel() { return qualityLevel; }
    // Back to a fresh launch (tests).
    static void Reset();

private:
    static void ApplyQualitySetting();

    static inline bool initialized = false;
    static inline bool debugConsole = false;
    static inline int qualityLevel = 1;
};
