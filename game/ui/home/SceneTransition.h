#pragma once
// The animated screen every scene change after start-up goes through: it covers the game
// ("Open"), the next scene loads behind it, and it uncovers the new one ("Close"). It lives for
// the whole run (it survives scene loads) and is hidden while idle. A request that arrives
// while a change is running is dropped, not queued.
//
// idle (hidden) -> opening (loading) -> scene loading -> closing -> idle 0.75 s later;
// `loading` clears one frame after the close starts.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/ui/home/LoadGroup.h"

class SceneTransition : public engine::Component {
public:
    static constexpr int STARTUP_SCENE_INDEX = 0;
    static constexpr int HOME_SCENE_INDEX = 1;
    static constexpr int BASIC_MODE_SCENE_INDEX = 2;
    static constexpr float ANIM_TIME = 0.75f;  // seconds of game time, each of open and close
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr const char* CLOSE_STATE = "Close";

    // The live transition screen; null before the first is created.
    static SceneTransition* I() { return instance.get(); }

    engine::Ref<engine::Animator> animator;  // found on this object
    engine::Ref<LoadGroup> loadGroup;
    bool loading = false;

    // Changes scene through the screen; `onComplete` (may be empty) runs once the new scene is
    // uncovered far enough to play. Ignored while a change runs; a scene that is not in the
    // build list is refused (logged) before anything moves.
    void LoadScene(const std::string& sceneName, std::function<void()> onComplete = {});
    void LoadScene(int sceneIndex, std::function<void()> onComplete = {});
    void GoToHome(std::function<void()> onComplete = {}) {
        LoadScene(HOME_SCENE_INDEX, std::move(onComplete));
    }

    // Plays the covering animation and stops the music.
    void Open();
    // Plays the uncovering animation and hides the screen when it ends; nothing when hidden.
    void Close();
    // Shows the screen standing still in its covering pose.
    void Show();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence Change(int sceneIndex, std::function<void()> onComplete);
    void CancelHide();

    static inline engine::Ref<SceneTransition> instance;
    engine::TweenPtr hideTween;
};
