/*
 * Runs the start-up overlay as one timed sequence that begins in Start and ends by destroying its
 * own object. The object is kept across scene loads from Awake, because the sequence has to
 * outlast the scene it began in. The bar is only decoration: without one the waits run just the
 * same.
 */
#include "game/ui/home/LoadingManager.h"

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/services/RewardedVideo.h"

void LoadingManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
}

void LoadingManager::Start() {
    StartSequence(Run());
}

void LoadingManager::OnDestroy() {
    if (fillTween) fillTween->Kill();
}

engine::Sequence LoadingManager::Run() {
    if (fillBar) fillBar->fillAmount = 0;
    co_await engine::WaitSeconds(IDLE_TIME);
    FillTo(FIRST_FILL, 1);
    RewardedVideo::Initialize();
    // There is no time limit here, so the overlay stays up until the ad service reports ready.
    co_await engine::WaitUntil(RewardedVideo::IsInitialized);
    // The bar goes on from wherever the first fill had got to.
    if (fillTween) fillTween->Kill();
    // If the service is ready after 0.4 s, the bar stands near 0.1 and covers the remaining 0.9 in
    // 9 s.
    FillTo(1, WAIT_TIME - IDLE_TIME);
    co_await engine::WaitSeconds(WAIT_TIME - IDLE_TIME);
    co_await engine::WaitSeconds(1);
    engine::EventLog::Write("loading_done");
    engine::Destroy(&GetGameObject());
}

void LoadingManager::FillTo(float amount, float duration) {
    engine::Image* bar = fillBar.get();
    if (!bar) return;
    engine::Ref<engine::Image> target(bar);
    // The tween reads and writes through a checked reference, so a bar destroyed midway is
    // skipped.
    fillTween = engine::Tweens::To<float>([target] { return target ? target->fillAmount : 0.0f; },
                                          [target](const float& v) {
                                              if (target) target->fillAmount = v;
                                          },
                                          amount, duration)
                    ->SetEase(engine::Ease::Linear)
                    ->SetLink(bar);
}
