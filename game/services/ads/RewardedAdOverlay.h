#pragma once
// The local ad network's rewarded video: a full-screen overlay drawn with the interface toolkit,
// above everything else. A countdown runs in real time (the game is paused meanwhile); when it
// ends the reward is earned and the close button reads CLOSE. Closing before that ("SKIP")
// gives no reward. A tap on the advert counts as a click.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class RewardedAdOverlay : public engine::Component {
public:
    static constexpr int SORTING_ORDER = 30000;
    static constexpr const char* SKIP_TEXT = "SKIP";
    static constexpr const char* CLOSE_TEXT = "CLOSE";

    std::function<void()> onReward;
    std::function<void()> onClose;
    std::function<void()> onClick;

    // Builds the overlay on a new root object and starts the countdown.
    static RewardedAdOverlay* Show(float seconds, const std::string& networkName);

    float Remaining() const { return remaining; }
    bool RewardEarned() const { return rewarded; }
    // The close button (SKIP before the reward, CLOSE after).
    void Close();
    void Click();

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::Text> countdownLabel;

    void Update() override;

private:
    void Build(const std::string& networkName);
    void ShowCountdown();

    float remaining = 0;
    bool rewarded = false;
    bool closed = false;
};
