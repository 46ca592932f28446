/*
 * Poses the hint's finger and caption from the animator, which is the only clock. Each LateUpdate
 * finds the gesture by state name, turns the state's time into a phase, and derives position and
 * scale from it. A state without a gesture leaves the last pose and caption in place.
 */
#include "game/ui/hud/TutorialHintMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Out and back with a rest at each end, so the gesture reads as a deliberate stroke.
float Stroke(float phase) {
    constexpr float REST = 0.15f;
    // Phases up to 0.15 give 0 and from 0.85 give 1. Between them smoothstep eases the move: 0.325
    // becomes 0.25, then about 0.16.
    float t = std::clamp((phase - REST) / (1 - 2 * REST), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

const HintGesture* TutorialHintMotion::GestureOf(const std::string& state) const {
    for (const HintGesture& gesture : gestures)
        if (gesture.state == state) return &gesture;
    return nullptr;
}

engine::Vector2 TutorialHintMotion::FingerPosition(const HintGesture& gesture, float phase) {
    if (gesture.tap) return gesture.from;
    float t = Stroke(phase);
    return {gesture.from.x + (gesture.to.x - gesture.from.x) * t,
            gesture.from.y + (gesture.to.y - gesture.from.y) * t};
}

float TutorialHintMotion::FingerScale(const HintGesture& gesture, float phase) {
    if (!gesture.tap) return 1;
    // Two presses a cycle.
    float press = 0.5f - 0.5f * std::cos(phase * 4 * 3.14159265f);
    // At phase 0.25 and 0.75 press is 1 and the scale 0.8; at 0, 0.5 and 1 the finger is full
    // size.
    return 1 - (1 - TAP_SCALE) * press;
}

void TutorialHintMotion::Start() {
    // The captions take turns in one text: it gets the room of the longest before play.
    if (!caption) return;
    size_t longest = 0;
    for (const HintGesture& gesture : gestures) longest = std::max(longest, gesture.caption.size());
    caption->text.reserve(longest);
}

void TutorialHintMotion::LateUpdate() {
    if (!anim || !finger) return;
    const HintGesture* gesture = GestureOf(anim->CurrentStateName(0));
    if (!gesture) return;
    float time = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Keeps the fraction of the looping time: 2.3 is phase 0.3 of the third cycle.
    float phase = time - std::floor(time);
    finger->anchorMin = gesture->anchor;
    finger->anchorMax = gesture->anchor;
    finger->anchoredPosition = FingerPosition(*gesture, phase);
    float s = FingerScale(*gesture, phase);
    finger->SetLocalScale({s, s});
    finger->SetLocalRotation(gesture->tilt);
    if (caption && caption->text != gesture->caption) caption->text = gesture->caption;
}
