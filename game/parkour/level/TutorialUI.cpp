/*
 * Hands a state name to the panel's animator; with no animator bound it logs instead.
 */
#include "game/parkour/level/TutorialUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

void TutorialUI::Play(const std::string& tutorialAnimName) {
    if (!anim) {
        engine::Log::Error("TutorialUI has no animator, cannot play: " + tutorialAnimName);
        return;
    }
    anim->Play(tutorialAnimName);
}
