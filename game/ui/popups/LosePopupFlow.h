#pragma once
// The player's side of the lose popup: counts deaths, offers the popup once enough have
// happened, and carries out a skip once the player stands again. The player's controller owns
// one and calls it from its death and recovery events; it must outlive the sequence it starts
// (the motor beside it hosts that sequence).
#include "engine/seq/Sequence.h"

class LosePopupFlow {
public:
    // Deaths since the last lose popup; -1 from a "skip" answer until the skip is carried out.
    int dieCount = 0;

    // Counts one death of the player.
    void OnPlayerDie() { ++dieCount; }
    // After the death animation: ends at once below the threshold; otherwise opens the lose
    // popup and ends when the player has answered (or the popup is gone).
    engine::Sequence CheckAndShowLosePopup();
    // After the respawn: carries out a pending skip. True when it did.
    bool OnRecoverComplete();
};
