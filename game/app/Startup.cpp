/*
 * Awake hands refData to App before Start begins the sequence that counts frames and then loads
 * the home scene.
 */
#include "game/app/Startup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/app/App.h"
#include "game/ui/home/SceneTransition.h"

void Startup::Awake() {
    if (refData) {
        App::Init(*refData);
    } else {
        // Start still runs after this, so the home scene loads without App::Init.
        engine::Log::Error("Startup has no refData");
    }
}

void Startup::Start() {
    StartSequence(GoHome());
}

engine::Sequence Startup::GoHome() {
    for (int i = 0; i < FRAMES_BEFORE_HOME; ++i) co_await engine::NextFrame();
    engine::SceneManager::LoadScene(SceneTransition::HOME_SCENE_INDEX);
}
