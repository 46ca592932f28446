#pragma once
// A rewarded video as gameplay asks for one: `onCompleted` runs once the player has earned the
// reward; `why` names the placement and `detail` the level context for ad analytics. The
// application shell connects the hook to the interface that shows the video.
#include <functional>
#include <string>

struct RewardedVideo {
    // Returns false when no video can be offered at all (no interface in this scene).
    static inline std::function<bool(std::function<void()> onCompleted, const std::string& why,
                                     const std::string& detail)>
        show;

    // The ad service's start-up (asked for by the loading screen) and whether it has finished.
    static inline std::function<void()> initialize;
    static inline std::function<bool()> initialized;

    // False, and nothing happens, when no hook is connected or it cannot offer a video.
    static bool Show(std::function<void()> onCompleted, const std::string& why, const std::string& detail);
    // Nothing when no service is connected.
    static void Initialize();
    // True when no service is connected: there is nothing to wait for.
    static bool IsInitialized();

    static void Reset() {
        show = nullptr;
        initialize = nullptr;
        initialized = nullptr;
    }
};
