/*
 * Switches the claimed tick, glow and background of one gift day.
 */
#include "game/ui/skins/MysteryGiftUnit.h"

void MysteryGiftUnit::SetAcive(bool active) {
    if (activeGlow) activeGlow->SetActive(active);
    // Passing false hides only the glow; the background keeps its look.
    if (!background || !active) return;
    if (!activeSprite.IsEmpty()) background->sprite = activeSprite;
    background->color = activeColor;
}

void MysteryGiftUnit::SetClaimed(bool claimed) {
    if (claimedTick) claimedTick->SetActive(claimed);
}
