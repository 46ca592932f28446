/*
 * Binds the retry button to closing the popup, and starts the internet check once the closing
 * animation ends.
 */
#include "game/ui/profile/NoInternetPopup.h"

#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/ButtonBinding.h"

void NoInternetPopup::Awake() {
    BindClose(retryButton.get(), *this);
}

void NoInternetPopup::OnCloseAnimComplete() {
    ScalePopup::OnCloseAnimComplete();
    AppHooks::StartInternetCheck();
}
