#pragma once
// Offered after repeated deaths: watch a rewarded video and go on from the next checkpoint, or
// decline and start again at the current one. The death sequence waits for `isSkip`.
//
// The skip button is there from the start; the decline button grows in about 1.25 s after the
// popup opens, so the offer is seen before it can be waved away.
#include <optional>
#include <string>

#include "engine/tween/TweenSequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/parkour/control/ILosePopup.h"
#include "game/ui/popups/ScalePopup.h"

class LosePopup : public ScalePopup, public ILosePopup {
public:
    static constexpr const char* PLACEMENT = "LosePopupSkip";  // rewarded placement
    static constexpr float NOPE_DELAY = 1.0f;                  // seconds after opening ends
    static constexpr float NOPE_GROW_TIME = 0.3f;              // seconds, scale 0 -> 1

    // Deaths needed before the popup is offered: the remote value, read once. The player's
    // controller counts the deaths and opens the popup; this is the same reading.
    static long DIE_TO_SHOW_LOSE_POPUP();

    std::optional<bool> isSkip;                  // none while undecided; true skip, false decline
    engine::Ref<engine::GameObject> nopeButton;  // the decline button
    engine::Ref<engine::Image> imgBG;            // the backdrop picture
    engine::Ref<engine::GameObject> gButton;     // the rewarded skip button group
    // The skip button; its click (and the decline button's) is wired when the popup wakes.
    engine::Ref<engine::Button> skipButton;

    // The answer as the player's controller waits on it.
    std::optional<bool> IsSkip() const override { return isSkip; }

    void Show() override;
    void OnShowAnimComplete() override;

    // Asks for a rewarded video; only an earned reward answers "skip" and closes the popup.
    void Skip();
    // Answers "decline" and closes the popup.
    void Retry();
    // Escape or B: the player chose not to skip.
    void OnCancel() override { Retry(); }

    void Awake() override;

private:
    std::shared_ptr<engine::TweenSequence> nopeTween;
};
