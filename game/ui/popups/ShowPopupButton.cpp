/*
 * Opens its template through the popup manager when clicked; a copy already open comes to the
 * front instead of a second one being made.
 */
#include "game/ui/popups/ShowPopupButton.h"

#include "engine/ui/Button.h"
#include "game/ui/popups/PopupManager.h"

void ShowPopupButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<ShowPopupButton> self(this);
    button->onClick.AddListener([self] {
        if (self) self->ShowPopup();
    });
}

void ShowPopupButton::ShowPopup() {
    if (PopupManager* manager = PopupManager::I()) manager->Show<Popup>(popup);
}
