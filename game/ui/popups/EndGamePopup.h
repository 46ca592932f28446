#pragma once
// The popup that closes a level: the player's character (and pet) with a win or a lose
// message, the run in numbers (time, deaths, checkpoints skipped, the level's best time) and
// two ways out: home, or the same level again.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/ScalePopup.h"

struct LevelRun;

class EndGamePopup : public ScalePopup {
public:
    static constexpr int HOME_SCENE_INDEX = 1;  // build index of the home scene

    engine::Ref<engine::Image> characterAvatar;  // the worn character skin's picture
    engine::Ref<engine::Image> petAvatar;        // the worn pet's picture; hidden without a pet
    engine::Ref<engine::GameObject> petFrame;    // what holds the pet's picture; hidden with it
    engine::Ref<engine::GameObject> win;         // shown on a victory
    engine::Ref<engine::GameObject> lose;        // shown on a loss
    // The two buttons; their clicks are wired when the popup wakes.
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> retryButton;
    // The run's numbers; any may be missing.
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> deathsText;
    engine::Ref<engine::Text> skippedText;
    engine::Ref<engine::Text> bestText;
    engine::Ref<engine::GameObject> newBestBadge;  // shown when this run set the best time

    using ScalePopup::Init;
    // Shows the win or the lose message; a loss also turns the backdrop plain black.
    void Init(bool victory);
    void Show() override;
    // Fills in the numbers of the run that just ended.
    void ShowRun(const LevelRun& run);
    // A run time as minutes, seconds and tenths ("1:05.3"); "-" for no time.
    static std::string FormatTime(float seconds);

    void GoToHome();
    void Retry();

    void Awake() override;

private:
    void ShowAvatars();
    void RememberBackground();

    bool backgroundRemembered = false;
    engine::Sprite authoredSprite;
    engine::Color authoredColor;
};
