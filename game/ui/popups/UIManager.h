#pragma once
// The scene's interface services: short toast messages, vibration, rewarded-video requests,
// and the cheat keys of a developer build.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/RefData.h"
#include "game/lib/core/Singleton.h"

class UIManager : public Bramble::Singleton<UIManager> {
public:
    static constexpr float TOAST_RISE = 300;         // canvas units the toast rises into place
    static constexpr float TOAST_RISE_TIME = 0.25f;  // seconds
    static constexpr float TOAST_FADE_TIME = 2.0f;   // seconds, ease-in quartic
    static constexpr const char* NO_VIDEO_TEXT = "VIDEO ADS NOT AVAILABLE";

    engine::AssetRef<RefData> refData;
    engine::Ref<engine::Text> toastText;
    // The toast's panel, holding the label; when set, it is what rises, fades (through its
    // canvas group) and goes, and it is drawn above everything else in its canvas.
    engine::Ref<engine::GameObject> toastPanel;
    std::vector<engine::Ref<engine::CanvasGroup>> allCanvasGroupForTest;
    bool isUIEnabled = true;
    std::shared_ptr<engine::TweenSequence> toastTextTween;
    float toastTextStartY = 0;  // the toast's resting local Y (of the panel when there is one)

    // The application's start-up (idempotent), run when a scene's UI manager wakes so that any
    // scene can be opened first. Set by the application shell; empty in tests.
    static inline std::function<void(const RefData* refData)> initApp;
    // Shows or hides the developer console (cheat builds only).
    static inline std::function<void()> toggleDebugConsole;
    using RewardParameters = std::vector<std::pair<std::string, std::string>>;
    // The run's rewarded-video service (the shell connects the ads manager). Empty (tests, a
    // bare scene): the setting test_reward grants at once, otherwise no video is available.
    static inline std::function<void(std::function<void()> onCompleted, const std::string& why,
                                     const RewardParameters& parameters)>
        showRewardedAd;

    void ShowToastText(const std::string& message);
    // One buzz, when the player allows vibration.
    static void Vibrate();
    // Runs `onCompleted` once the player has earned a rewarded video for placement `why`;
    // tells the player when no video can be shown.
    // `detail` travels as the analytics parameter "detail".
    void CheckAndShowReward(std::function<void()> onCompleted, const std::string& why,
                            const std::string& detail);
    void CheckAndShowReward(std::function<void()> onCompleted, const std::string& why,
                            const RewardParameters& parameters);
    // A test aid: hides or shows every listed canvas group.
    void ToggleUI();

    void Awake() override;
    void Update() override;

private:
    // Makes the run's scene transition screen from the reference data when there is none yet.
    void CreateSceneTransition();
};
