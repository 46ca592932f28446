#pragma once
// What the interface needs from the application shell above it: the connectivity check, the
// developer console, and whether the scene transition screen exists yet. The shell fills these
// in at start-up; left empty (tests, a bare scene) each does nothing.
#include <functional>

struct AppHooks {
    // Runs one connectivity check (InternetChecker::StartCheck).
    static inline std::function<void()> startInternetCheck;
    // Switches the log on and creates the developer console (App::CreateLog).
    static inline std::function<void()> createLog;
    // Whether the run's scene transition screen exists.
    static inline std::function<bool()> sceneTransitionExists;

    static void StartInternetCheck() {
        if (startInternetCheck) startInternetCheck();
    }
    static void CreateLog() {
        if (createLog) createLog();
    }
    static void Reset() {
        startInternetCheck = nullptr;
        createLog = nullptr;
        sceneTransitionExists = nullptr;
    }
};
