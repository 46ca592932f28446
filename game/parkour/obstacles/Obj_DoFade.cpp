/*
 * Fades an object out and in without end, switching its collider along with the fade. CreateTween
 * builds the loop, and its values all pass through SetFade, which keeps the look and the collider
 * in step.
 */
#include "game/parkour/obstacles/Obj_DoFade.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/services/InstanceColor.h"

void Obj_DoFade::Awake() {
    instanceColor = GetComponent<InstanceColor>();
    col = GetComponent<engine::Collider>();
}

float Obj_DoFade::Fade() const {
    return instanceColor ? instanceColor->fade : 1;
}

void Obj_DoFade::SetFade(float value) {
    if (instanceColor) {
        instanceColor->fade = value;
        instanceColor->ApplyColor();
    }
    // The comparison is strict: with a threshold of 0.3 the collider is on at 0.31 and off at
    // exactly 0.3.
    if (col) col->SetEnabled(value > disableOnFade);
}

void Obj_DoFade::CreateTween() {
    DOKill();
    engine::Ref<Obj_DoFade> self(this);
    auto set = [self](float v) {
        if (self) self->SetFade(v);
    };
    sequence = engine::Tweens::NewSequence();
    // A cycle starts and ends at fade 1, so the restart shows no jump. Times of 1 s out, 2 s
    // hidden, 1 s in and 2 s shown make a 6 s cycle.
    sequence->Append(engine::Tweens::Value(1, 0, fadeOutTime, set)->SetEase(ease))
        ->AppendInterval(fadeOutDelay)
        ->Append(engine::Tweens::Value(0, 1, fadeInTime, set)->SetEase(ease))
        ->AppendInterval(fadeInDelay)
        ->SetLoops(-1, engine::LoopType::Restart)
        // The fade switches the collider: in the simulation's steps, so the platform is solid
        // for the same steps at every frame rate.
        ->SetFixedStep()
        ->SetLink(&GetGameObject());
}

void Obj_DoFade::DOKill() {
    if (sequence) sequence->Kill();
    sequence.reset();
}
