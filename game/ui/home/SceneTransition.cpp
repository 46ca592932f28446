/*
 * Carries a scene change from request to uncovered screen, with one surviving instance for the
 * run. A request by name is turned into a build index, checked, and handed to the Change sequence,
 * which covers, loads, uncovers and then reports back. The loading flag turns away requests during
 * that sequence. The hide scheduled by Close outlasts the flag, so every path that shows the
 * screen again cancels it first.
 */
#include "game/ui/home/SceneTransition.h"

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/services/AudioManager.h"

void SceneTransition::Awake() {
    if (instance && instance.get() != this) {
        // One screen per run: a second copy would cover the first one's scene changes.
        engine::Destroy(&GetGameObject());
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    instance = this;
    animator = GetComponent<engine::Animator>();
    // Hidden last, once the instance and the animator have been stored, so that callers can find
    // the idle screen.
    GetGameObject().SetActive(false);
}

void SceneTransition::OnDestroy() {
    CancelHide();
    // A discarded duplicate must not clear the reference to the surviving screen.
    if (instance.get() == this) instance = nullptr;
}

void SceneTransition::LoadScene(const std::string& sceneName, std::function<void()> onComplete) {
    int index = engine::SceneManager::GetBuildIndexByName(sceneName);
    if (index < 0) {
        engine::Log::Error("SceneTransition: no scene named " + sceneName + " in the build list");
        return;
    }
    LoadScene(index, std::move(onComplete));
}

void SceneTransition::LoadScene(int sceneIndex, std::function<void()> onComplete) {
    if (loading) return;
    if (sceneIndex < 0 || sceneIndex >= engine::SceneManager::SceneCountInBuildSettings()) {
        engine::Log::Error("SceneTransition: no scene at build index " + std::to_string(sceneIndex));
        return;
    }
    // A request can arrive after loading clears but before the 0.75 s hide fires; left running,
    // that hide would switch the screen off during the new cover.
    CancelHide();
    GetGameObject().SetActive(true);
    StartSequence(Change(sceneIndex, std::move(onComplete)));
}

engine::Sequence SceneTransition::Change(int sceneIndex, std::function<void()> onComplete) {
    loading = true;
    engine::EventLog::Write("scene_transition", {{"index", sceneIndex}});
    Open();
    // The load waits for the full opening animation, so the old scene is covered before it is
    // replaced.
    co_await engine::WaitSeconds(ANIM_TIME);
    std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(sceneIndex);
    // A null operation counts as finished; otherwise the wait would never end and loading would
    // stay set.
    auto loaded = [&operation] { return !operation || operation->IsDone(); };
    co_await engine::WaitUntil(loaded);
    co_await engine::NextFrame();
    Close();
    co_await engine::NextFrame();
    // Cleared before the callback, which may therefore request another scene change itself.
    loading = false;
    if (onComplete) onComplete();
}

void SceneTransition::Open() {
    if (animator) {
        animator->speed = 1;
        animator->Play(OPEN_STATE, 0, 0);
    }
    if (loadGroup) loadGroup->SetGlow(true);
    AudioManager::StopMusic();
}

void SceneTransition::Close() {
    if (!GetGameObject().ActiveSelf()) return;
    if (animator) {
        animator->speed = 1;
        animator->Play(CLOSE_STATE, 0, 0);
    }
    if (loadGroup) loadGroup->SetGlow(false);
    CancelHide();
    engine::Ref<SceneTransition> self(this);
    hideTween = engine::Tweens::DelayedCall(
        ANIM_TIME,
        [self] {
            if (self) self->GetGameObject().SetActive(false);
        },
        false);
}

void SceneTransition::Show() {
    CancelHide();
    GetGameObject().SetActive(true);
    if (!animator) return;
    animator->Play(CLOSE_STATE, 0, 0);
    // A zero-length update applies the first frame of the close state before the speed drops to 0.
    // Open and Close set the speed back to 1.
    animator->Update(0);
    animator->speed = 0;
}

void SceneTransition::CancelHide() {
    if (hideTween) hideTween->Kill();
    hideTween.reset();
}
