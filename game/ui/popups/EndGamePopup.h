#pragma once
// The popup that closes a level: the player's character (and pet) with a win or a lose
// message, and two ways out: home, or the same level again.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/popups/ScalePopup.h"

class EndGamePopup : public ScalePopup {
public:
    static constexpr int HOME_SCENE_INDEX = 1;  // build index of the home scene

    engine::Ref<engine::Image> characterAvatar;  // the worn character skin's picture
    engine::Ref<engine::Image> petAvatar;        // the worn pet's picture; hidden without a pet
    engine::Ref<engine::GameObject> win;         // shown on a victory
    engine::Ref<engine::GameObject> lose;        // shown on a loss
    // The two buttons; their clicks are wired when the popup wakes.
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> retryButton;

    using ScalePopup::Init;
    // Shows the win or the lose message; a loss also turns the backdrop plain black.
    void Init(bool victory);
    void Show() override;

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
