#pragma once
// Tells the player the game cannot reach the network. Closing it checks again, so it comes
// back while the connection is still missing.
#include "engine/ui/Button.h"
#include "game/ui/popups/ScalePopup.h"

class NoInternetPopup : public ScalePopup {
public:
    engine::Ref<engine::Button> retryButton;

    void OnCloseAnimComplete() override;
    void Awake() override;
};
