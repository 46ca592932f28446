/*
 * Adds to the scale popup's closing: the root travels to its button while it shrinks, and the
 * button shakes once the popup has closed.
 */
#include "game/ui/popups/ScaleFromButtonPopup.h"

#include "engine/tween/Tweens.h"
#include "game/data/SettingData.h"

const engine::Vector3 ScaleFromButtonPopup::SHAKE_STRENGTH{0, 0, 8};

engine::TweenPtr ScaleFromButtonPopup::RootDoShow() {
    // An earlier close may have left the root at the button.
    PutRootAtRest();
    return ScalePopup::RootDoShow();
}

engine::TweenPtr ScaleFromButtonPopup::RootDoHide() {
    engine::TweenPtr scale = ScalePopup::RootDoHide();
    if (root && startButton) {
        engine::Tweens::Move(root->GetTransform(), startButton->GetTransform().Position(), HIDE_TIME)
            ->SetEase(engine::Ease::InQuad)
            ->SetUpdate(IGNORE_TIME_SCALE);
    }
    // The move lasts HIDE_TIME as well, so waiting for the scale covers both.
    return scale;
}

void ScaleFromButtonPopup::OnCloseAnimComplete() {
    if (startButton && !SettingData::ReducedMotion()) {
        // Real time, so the button answers even while the game is paused.
        engine::Tweens::ShakeRotation(startButton->GetTransform(), SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO,
                                      SHAKE_RANDOMNESS, true)
            ->SetUpdate(true);
    }
    ScalePopup::OnCloseAnimComplete();
}
