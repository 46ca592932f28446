/*
 * Runs a single tween on the object's instance colour. CreateTween ends the previous tween before
 * building the next, so two never compete for the colour.
 */
#include "game/parkour/obstacles/Obj_DoColor.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/services/InstanceColor.h"

void Obj_DoColor::Awake() {
    instanceColor = GetComponent<InstanceColor>();
}

void Obj_DoColor::CreateTween() {
    DOKill();
    // Covers a call that comes before Awake has filled the pointer.
    if (!instanceColor) instanceColor = GetComponent<InstanceColor>();
    if (!instanceColor) return;
    // The colour callbacks hold a Ref so they can tell when the component is gone: reading then
    // gives white and writing does nothing.
    engine::Ref<InstanceColor> target(instanceColor);
    tween = engine::Tweens::To<engine::Color>(
                [target] { return target ? target->instanceColor : engine::Color::White(); },
                [target](const engine::Color& c) {
                    if (target) target->SetColor(c);
                },
                to, duration)
                ->SetEase(ease)
                ->SetDelay(delay)
                ->SetLoops(loop, loopType)
                ->SetLink(&GetGameObject(), engine::LinkBehaviour::KillOnDisable)
                ->OnComplete([this] { onComplete.Invoke(); });
}

void Obj_DoColor::DOKill() {
    if (tween) tween->Kill();
    tween.reset();
}
