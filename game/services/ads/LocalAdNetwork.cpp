/*
 * Simulates a rewarded ad service with timed sequences and random draws. An ad goes from loading
 * to ready to shown, and each step is reported through the `rewarded` listener. The loading and
 * ready flags allow one load or one waiting ad at a time, and the overlay reference blocks a
 * second show while a video is open. The overlay's own callbacks are passed on to the same
 * listener.
 */
#include "game/services/ads/LocalAdNetwork.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Settings.h"

namespace {
// True with probability `rate` (both ends exact).
bool Draw(float rate) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return engine::Random::Value() < rate;
}
}  // namespace

float LocalAdNetwork::Setting(const char* key, float fallback) {
    return static_cast<float>(engine::Settings::GetDouble(key, fallback));
}

void LocalAdNetwork::InitializeSdk(std::function<void()> onInitialized) {
    StartSequence(Initialize(std::move(onInitialized)));
}

engine::Sequence LocalAdNetwork::Initialize(std::function<void()> onInitialized) {
    co_await engine::WaitSeconds(std::max(0.0f, Setting("ads_init_seconds", 0.5f)), true);
    initialized = true;
    if (onInitialized) onInitialized();
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitIdentifier) {
    if (loading || ready || adUnitIdentifier.empty()) return;
    loading = true;
    StartSequence(Load(adUnitIdentifier));
}

// The unit id is taken by value because the sequence runs on after LoadRewardedAd returns, when a
// reference could dangle.
engine::Sequence LocalAdNetwork::Load(std::string adUnitIdentifier) {
    co_await engine::WaitSeconds(std::max(0.0f, Setting("ads_load_seconds", 1.0f)), true);
    // Cleared before any callback, so that a listener may ask for another load from inside
    // onLoadFailed.
    loading = false;
    if (!Draw(std::clamp(Setting("ads_fill_rate", 1.0f), 0.0f, 1.0f))) {
        if (rewarded.onLoadFailed) rewarded.onLoadFailed(NO_FILL_ERROR);
        co_return;
    }
    ready = true;
    loaded =
        AdInfo{adUnitIdentifier, "REWARDED", engine::Settings::GetString("ads_network_name", "HopscapeLocal"),
               Setting("ads_revenue", 0.012f)};
    if (rewarded.onLoaded) rewarded.onLoaded(loaded);
}

// An ad loaded for another unit does not count, and an empty id is never ready.
bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitIdentifier) const {
    return ready && !adUnitIdentifier.empty() && loaded.adUnitIdentifier == adUnitIdentifier;
}

engine::Sequence LocalAdNetwork::FailDisplay() {
    co_await engine::NextFrame();
    if (rewarded.onDisplayFailed) rewarded.onDisplayFailed(DISPLAY_ERROR);
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitIdentifier) {
    if (!IsRewardedAdReady(adUnitIdentifier) || overlay) {
        if (rewarded.onDisplayFailed) rewarded.onDisplayFailed(NOT_READY_ERROR);
        return;
    }
    // Used up before the draw below, so a failed display also costs the ad and the listener can
    // load the next one at once.
    ready = false;  // an ad is shown once
    if (Draw(std::clamp(Setting("ads_display_failure_rate", 0.0f), 0.0f, 1.0f))) {
        // This failure arrives a frame later, while the not-ready failure above is reported before
        // ShowRewardedAd returns; listeners must cope with both.
        StartSequence(FailDisplay());
        return;
    }
    AdInfo shown = loaded;
    RewardedAdOverlay* view =
        RewardedAdOverlay::Show(std::max(0.0f, Setting("ads_video_seconds", 5.0f)), shown.networkName);
    overlay = view;
    engine::Ref<LocalAdNetwork> self(this);
    // Connecting the callbacks after Show loses nothing: the overlay first counts down in its
    // Update, even with a video length of 0.
    view->onReward = [self] {
        if (self && self->rewarded.onReward) self->rewarded.onReward();
    };
    view->onClick = [self] {
        if (self && self->rewarded.onClicked) self->rewarded.onClicked();
    };
    view->onClose = [self] {
        if (!self) return;
        // Cleared before onHidden, so the listener already sees no video on screen.
        self->overlay = nullptr;
        if (self->rewarded.onHidden) self->rewarded.onHidden();
    };
    if (rewarded.onDisplayed) rewarded.onDisplayed(shown);
    if (rewarded.onRevenuePaid) rewarded.onRevenuePaid(shown);
}
