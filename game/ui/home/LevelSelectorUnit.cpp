/*
 * Turns one level button into a scene change and writes its labels. The menus push progress and
 * online counts in from outside, while the click is bound on waking. SceneName is resolved at each
 * use, so both the progress lookup and the click follow the remote value current at that moment.
 */
#include "game/ui/home/LevelSelectorUnit.h"

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/services/RemoteValues.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/popups/ButtonBinding.h"

void LevelSelectorUnit::Awake() {
    BindClick(GetComponent<engine::Button>(), *this, &LevelSelectorUnit::OnClick);
}

std::string LevelSelectorUnit::SceneName() const {
    if (remoteValueKey.empty()) return sceneName;
    return RemoteValues::GetString(remoteValueKey, sceneName);
}

void LevelSelectorUnit::SetProgress(int curr, int total) {
    // A total of zero gives an empty bar instead of a division by zero; 3 of 4 fills 0.75, the
    // casts keeping the fraction.
    if (progress)
        progress->fillAmount = total > 0 ? static_cast<float>(curr) / static_cast<float>(total) : 0.0f;
    if (progressText) progressText->text = std::to_string(curr) + "/" + std::to_string(total);
}

void LevelSelectorUnit::RandomOnline(int min, int max) {
    if (!onlineNumber) return;
    onlineNumber->text = std::to_string(engine::Random::Range(min, max));
}

void LevelSelectorUnit::OnClick() {
    std::string scene = SceneName();
    engine::EventLog::Write("level_selected", {{"scene", scene}});
    if (SceneTransition* transition = SceneTransition::I()) {
        transition->LoadScene(scene);
    } else {
        // A home scene opened on its own (tests) has no transition screen.
        engine::SceneManager::LoadScene(scene);
    }
}
