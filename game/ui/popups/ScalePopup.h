#pragma once
// A popup whose content grows from nothing when it opens and shrinks away when it closes.
#include "game/ui/popups/Popup.h"

class ScalePopup : public Popup {
public:
    static constexpr float SHOW_TIME = 0.25f;  // seconds, scale 0 -> 1, ease-out back
    static constexpr float HIDE_TIME = 0.1f;   // seconds, scale -> 0, ease-in quadratic

protected:
    engine::TweenPtr RootDoShow() override;
    engine::TweenPtr RootDoHide() override;
};
