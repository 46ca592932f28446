#include "game/app/GameUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/popups/UIManager.h"

GameUtility* GameUtility::I() {
    if (!instance) {
        if (GameUtility* found = engine::FindObjectOfType<GameUtility>()) {
            instance = found;
        } else {
            engine::GameObject::Create("GameUtility")->AddComponent<GameUtility>();
        }
    }
    return instance.get();
}

void GameUtility::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void GameUtility::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GameUtility::ShowRewardedAd(std::function<void()> onCompleted, const std::string& why,
                                 const Parameters& parameters) {
    std::string detail;
    for (const auto& [key, value] : parameters)
        if (key == "detail") detail = value;
    if (RewardedVideo::Show(std::move(onCompleted), why, detail)) return;
    if (UIManager* ui = UIManager::I()) ui->ShowToastText(UIManager::NO_VIDEO_TEXT);
}
