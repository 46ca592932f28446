#pragma once
// Wiring a layout's buttons to the component that owns them: the click calls the owner's
// action for as long as the owner lives (a click after it is gone does nothing).
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/Popup.h"

template <class T>
void BindClick(engine::Button* button, T& owner, void (T::*action)()) {
    if (!button) return;
    engine::Ref<T> self(&owner);
    button->onClick.AddListener([self, action] {
        if (self) (self.get()->*action)();
    });
}

// The button closes the popup with its animation.
inline void BindClose(engine::Button* button, Popup& popup) {
    if (!button) return;
    engine::Ref<Popup> self(&popup);
    button->onClick.AddListener([self] {
        if (self) self->Close(true);
    });
}
