/*
 * Keeps one helper object for the run and passes rewarded-video requests to the ads manager. Awake
 * records the object and turns duplicates away; OnDestroy clears the record, so a later I() can
 * find or make another.
 */
#include "game/app/GameUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/popups/UIManager.h"

GameUtility* GameUtility::I() {
    if (!instance) {
        if (GameUtility* found = engine::FindObjectOfType<GameUtility>()) {
            instance = found;
        } else {
            // The new component is not assigned here: its Awake sets instance, and the return
            // below relies on that having happened.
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
    // A duplicate destroyed by Awake comes through here too; the test keeps it from clearing the
    // survivor's record.
    if (instance.get() == this) instance = nullptr;
}

void GameUtility::ShowRewardedAd(std::function<void()> onCompleted, const std::string& why,
                                 const Parameters& parameters) {
    // Used both when there is no ads manager and as the callback passed to it.
    auto noVideo = [] {
        if (UIManager* ui = UIManager::I()) ui->ShowToastText(UIManager::NO_VIDEO_TEXT);
    };
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        noVideo();
        return;
    }
    std::vector<MParameter> rewarded;
    for (const auto& [key, value] : parameters) rewarded.emplace_back(key, value);
    ads->ShowRewarded(why, std::move(onCompleted), noVideo, rewarded);
}
