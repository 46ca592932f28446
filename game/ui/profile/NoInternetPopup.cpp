#include "game/ui/profile/NoInternetPopup.h"

#include "game/ui/popups/AppHooks.h"

void NoInternetPopup::Awake() {
    engine::Ref<NoInternetPopup> self(this);
    if (retryButton)
        retryButton->onClick.AddListener([self] {
            if (self) self->Close(true);
        });
}

void NoInternetPopup::OnCloseAnimComplete() {
    ScalePopup::OnCloseAnimComplete();
    AppHooks::StartInternetCheck();
}
