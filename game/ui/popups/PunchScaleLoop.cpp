#include "game/ui/popups/PunchScaleLoop.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/data/SettingData.h"

void PunchScaleLoop::Awake() {
    restScale = GetTransform().LocalScale();
}

void PunchScaleLoop::OnEnable() {
    GetTransform().SetLocalScale(restScale);
    StartSequence(Loop());
}

void PunchScaleLoop::OnDisable() {
    // A punch cut short would otherwise leave the object a little too big for good.
    engine::Tweens::Kill(&GetGameObject());
    GetTransform().SetLocalScale(restScale);
}

engine::Sequence PunchScaleLoop::Loop() {
    while (true) {
        // Reduced motion: the object rests at its size; the setting is read each round, so a
        // change shows within a second.
        if (SettingData::ReducedMotion()) {
            co_await engine::WaitSeconds(REST_TIME, true);
            continue;
        }
        engine::TweenPtr punch = engine::Tweens::Scale(GetTransform(), restScale * PUNCH_SCALE, PUNCH_TIME)
                                     ->SetLoops(2, engine::LoopType::Yoyo)
                                     ->SetUpdate(true)
                                     ->SetLink(&GetGameObject(), engine::LinkBehaviour::KillOnDisable);
        co_await punch->WaitForCompletion();
        co_await engine::WaitSeconds(REST_TIME, true);
    }
}
