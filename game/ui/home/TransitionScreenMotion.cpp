/*
 * Converts the animator's current state and time into a curtain position and badge scale after the
 * frame's updates. Nothing is stored between frames, so a frozen animator gives a still pose.
 */
#include "game/ui/home/TransitionScreenMotion.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/home/SceneTransition.h"

float TransitionScreenMotion::CurtainOffset(bool closing, float t) {
    float eased = engine::EvaluateEase(engine::Ease::InOutCubic, std::clamp(t, 0.0f, 1.0f));
    // Opening runs from 1 to 0 and closing from 0 to -1, so the two join at the covering position
    // without a jump.
    return closing ? -eased : 1 - eased;
}

void TransitionScreenMotion::LateUpdate() {
    if (!animator || !curtain) return;
    const std::string& state = animator->CurrentStateName(0);
    // Any state other than the close state is posed as opening.
    bool closing = state == SceneTransition::CLOSE_STATE;
    float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    float offset = CurtainOffset(closing, t);

    auto* parent = curtain->GetTransform().Parent();
    auto* parentRect = parent ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    float height = parentRect ? parentRect->Rect().height : 1080.0f;
    // With a height of 1080 and an edge of 120, the full travel is 1320.
    curtain->anchoredPosition = {0, offset * (height + 2 * edge)};

    if (badge) {
        // Full size while covering; smaller while still travelling in or out.
        float s = 1 - 0.4f * std::min(1.0f, std::abs(offset) * 2.5f);
        // An offset of 0.2 gives a scale of 0.8; from 0.4 outward it stays at 0.6.
        badge->SetLocalScale({s, s});
    }
}
