#pragma once
// What the end-of-level and lose popups need from the level flow, which other parts of the game
// own (scene transition, level driver, ad bridge). The application shell
// fills these in at start-up; each one left empty has a safe stand-in, so the popups also work
// on their own (tests, a scene opened directly).
#include <functional>
#include <string>

struct EndPopupHooks {
    // Changes scene by build index through the transition screen. Empty: a direct scene load.
    static inline std::function<void(int buildIndex)> loadScene;
    // The level driver's detail for ad analytics (level and checkpoint). Empty: "".
    static inline std::function<std::string()> logDetail;
    // Carries the player on to the next checkpoint (nothing at the last one). Empty: nothing.
    static inline std::function<void()> skipCheckpoint;
    // The ad bridge's answer: the player came through an ad campaign. Empty: organic.
    static inline std::function<bool()> isNonOrganicUser;

    // Forgets every hook (tests).
    static void Reset() {
        loadScene = nullptr;
        logDetail = nullptr;
        skipCheckpoint = nullptr;
        isNonOrganicUser = nullptr;
    }
};
