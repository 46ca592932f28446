/*
 * Runs the base button's press handling, then the jump hook if one is set.
 */
#include "game/parkour/control/JumpButton.h"

void JumpButton::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Button::OnPointerDown(eventData);
    if (onJump) onJump();
}
