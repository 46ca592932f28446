/*
 * A touch starts one coroutine that drives the fade to 0, waits, and drives it back to 1, with
 * SetFade writing the colour and the collider together at each step.
 */
#include "game/parkour/obstacles/Obj_Fadeable.h"

#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/services/InstanceColor.h"

void Obj_Fadeable::Awake() {
    instanceColor = GetComponent<InstanceColor>();
    box = GetComponent<engine::BoxCollider>();
}

float Obj_Fadeable::Fade() const {
    return instanceColor ? instanceColor->fade : 1;
}

void Obj_Fadeable::SetFade(float value) {
    if (instanceColor) {
        instanceColor->fade = value;
        instanceColor->ApplyColor();
    }
    // The comparison is strict, so at the default 0.25 a fade of exactly 0.25 already lets
    // characters through.
    if (box) box->SetEnabled(value > disableOnFade);
}

void Obj_Fadeable::OnHit(CharacterMotor&, const engine::ControllerHit&) {
    if (fading) return;
    StartSequence(FadeCycle());
}

engine::Sequence Obj_Fadeable::FadeCycle() {
    fading = true;
    // The tween callback holds the component weakly, so a late update after its destruction does
    // nothing.
    engine::Ref<Obj_Fadeable> self(this);
    auto set = [self](float v) {
        if (self) self->SetFade(v);
    };
    auto out = engine::Tweens::Value(Fade(), 0, fadeTime, set);
    out->SetLink(&GetGameObject());
    co_await out->WaitForCompletion();
    co_await engine::WaitSeconds(recoveryTime);
    auto back = engine::Tweens::Value(Fade(), 1, fadeTime, set);
    back->SetLink(&GetGameObject());
    co_await back->WaitForCompletion();
    fading = false;
}
