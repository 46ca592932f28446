/*
 * Forwards gameplay's requests for a rewarded video to the connected hooks, and answers so that
 * callers never block when none are set.
 */
#include "game/services/RewardedVideo.h"

#include <utility>

bool RewardedVideo::Show(std::function<void()> onCompleted, const std::string& why,
                         const std::string& detail) {
    return show && show(std::move(onCompleted), why, detail);
}

void RewardedVideo::Initialize() {
    if (initialize) initialize();
}

bool RewardedVideo::IsInitialized() {
    return !initialized || initialized();
}
