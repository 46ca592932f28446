/*
 * Runs the skip-or-decline offer. Show clears the last answer and shrinks the decline button to
 * nothing; once the opening animation ends, that button grows in after a delay. Skip and Retry
 * both settle `isSkip`, which is set once per showing and is what the death sequence waits on, and
 * then close the popup. Skip settles it only from the reward callback, so a video without a reward
 * leaves the offer open.
 */
#include "game/ui/popups/LosePopup.h"

#include "engine/automation/EventLog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/parkour/control/ControllerServices.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/UIManager.h"

namespace {

void WriteAnswer(bool skip) {
    engine::EventLog::Write("lose_popup_answer", {{"skip", skip}});
}

}  // namespace

long LosePopup::DIE_TO_SHOW_LOSE_POPUP() {
    return static_cast<long>(ControllerServices::DieToShowLosePopup());
}

void LosePopup::Awake() {
    engine::Ref<LosePopup> self(this);
    if (skipButton)
        skipButton->onClick.AddListener([self] {
            if (self) self->Skip();
        });
    if (nopeButton)
        if (auto* button = nopeButton->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (self) self->Retry();
            });
}

void LosePopup::Show() {
    if (IsOpen()) return;
    isSkip.reset();  // a placed popup is reused: every showing starts undecided
    if (imgBG && EndPopupHooks::isNonOrganicUser && EndPopupHooks::isNonOrganicUser())
        imgBG->color = engine::Color(0, 0, 0, 1);
    ScalePopup::Show();
    if (nopeTween) nopeTween->Kill();
    // Scaled to zero rather than switched off, so the tween in OnShowAnimComplete can grow it to
    // full size.
    if (nopeButton) nopeButton->GetTransform().SetLocalScale(engine::Vector3::Zero());
    if (gButton) gButton->SetActive(true);
    if (root)
        if (auto* rect = root->GetComponent<engine::RectTransform>()) rect->anchorMin = {0, 0};
}

void LosePopup::OnShowAnimComplete() {
    ScalePopup::OnShowAnimComplete();
    if (!nopeButton) return;
    if (nopeTween) nopeTween->Kill();
    nopeTween = engine::Tweens::NewSequence();
    nopeTween->AppendInterval(NOPE_DELAY);
    nopeTween->Append(engine::Tweens::Scale(nopeButton->GetTransform(), 1.0f, NOPE_GROW_TIME));
    nopeTween->SetUpdate(IGNORE_TIME_SCALE)->SetLink(nopeButton.get());
}

void LosePopup::Skip() {
    // One answer per showing: a reward arriving after a decline changes nothing.
    if (isSkip.has_value() || !IsOpen()) return;
    UIManager* ui = UIManager::I();
    if (!ui) return;  // no way to show a video: the offer stays open
    engine::Ref<LosePopup> self(this);
    // Read when the video is asked for, so the detail describes the level at that moment.
    std::string detail = EndPopupHooks::logDetail ? EndPopupHooks::logDetail() : std::string();
    ui->CheckAndShowReward(
        [self] {
            // The reward comes later: by then the popup may be gone or the player may have
            // declined, and the first answer stands.
            if (!self || self->isSkip.has_value()) return;
            // Set before closing, so whoever waits on the answer can go on without waiting for the
            // hide animation.
            self->isSkip = true;
            WriteAnswer(true);
            self->Close(true);
        },
        PLACEMENT, detail);
}

void LosePopup::Retry() {
    // Also reached from Escape or B, so a repeated press while the popup is closing must not write
    // a second answer.
    if (isSkip.has_value() || !IsOpen()) return;
    isSkip = false;
    WriteAnswer(false);
    Close(true);
}
