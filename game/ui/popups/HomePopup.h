#pragma once
// A full-screen page of the home scene: it zooms in from twice its size, slides off to the
// left when it closes, and hides the home screen's own interface while it is open.
#include <functional>

#include "game/ui/popups/Popup.h"

class HomePopup : public Popup {
public:
    static constexpr float SHOW_TIME = 0.25f;  // seconds, scale 2 -> 1, ease-out quadratic
    static constexpr float HIDE_TIME = 0.1f;   // seconds, slide off by one screen width

    // Shows or hides the home screen's interface; set by the home screen when it starts.
    static inline std::function<void(bool active)> setActiveHomeUI;

    void Show() override;
    void OnCloseAnimComplete() override;

protected:
    engine::TweenPtr RootDoShow() override;
    engine::TweenPtr RootDoHide() override;
};
