#pragma once
// The run's rewarded-video helper, made on first use and kept across scenes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

class GameUtility : public engine::Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The live helper: the recorded one, one found in the loaded scenes, or a new object
    // "GameUtility".
    static GameUtility* I();

    // Shows a rewarded video for placement `why` with analytics `parameters`; `onCompleted`
    // runs once the reward is earned. Without a video the player is told so.
    void ShowRewardedAd(std::function<void()> onCompleted, const std::string& why,
                        const Parameters& parameters);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GameUtility> instance;
};
