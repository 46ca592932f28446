/*
 * Wires the two answer buttons to handlers that run the matching callback, if one is set, and then
 * close the popup with its animation; a missing button is skipped.
 */
#include "game/ui/popups/ConfirmPopup.h"

void ConfirmPopup::Awake() {
    engine::Ref<ConfirmPopup> self(this);
    if (yesButton)
        yesButton->onClick.AddListener([self] {
            if (self) self->OnYesClick();
        });
    if (noButton)
        noButton->onClick.AddListener([self] {
            if (self) self->OnNoClick();
        });
}

void ConfirmPopup::SetText(const std::string& text) {
    if (customText) customText->text = text;
}

void ConfirmPopup::OnYesClick() {
    if (onYes) onYes();
    Close(true);
}

void ConfirmPopup::OnNoClick() {
    if (onNo) onNo();
    Close(true);
}
