/*
 * Flips a stored flag on a permitted click and mirrors it into the graphic's fade alpha.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    DriveLayout();
}

void Toggle::SetIsOn(bool on) {
    // Setting the same value again stays silent, so listeners hear only changes.
    if (isOn == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::DriveLayout() {
    if (Graphic* g = graphic.get()) g->fadeAlpha = isOn ? 1.0f : 0.0f;
}

}  // namespace engine
