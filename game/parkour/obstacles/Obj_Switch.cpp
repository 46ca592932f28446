/*
 * Touches and zone entries both go through SetState, which applies a state to stages, listeners
 * and animations. lastHitTime serves both to space out touches and to mark a one-time switch as
 * used.
 */
#include "game/parkour/obstacles/Obj_Switch.h"

#include "engine/core/Time.h"

void Obj_Switch::SetState(bool on) {
    isOn = on;
    if (customVisual) {
        if (onStage) onStage->SetActive(on);
        if (offStage) offStage->SetActive(!on);
    }
    if (customAction) {
        if (on)
            onAction.Invoke();
        else
            offAction.Invoke();
    }
    for (auto& anim : anims) {
        if (!anim) continue;
        if (on)
            anim->Play();
        else
            anim->Pause();
    }
}

void Obj_Switch::OnHit(CharacterMotor&, const engine::ControllerHit&) {
    if (Used()) return;
    float now = engine::Time::GetTime();
    float previous = lastHitTime;
    // Stored even when no flip follows, so touches at 1.0, 1.4 and 1.8 s flip the switch once.
    lastHitTime = now;
    if (now - previous > TOUCH_REPEAT_TIME) SetState(!isOn);
}

void Obj_Switch::OnEnter(CharacterMotor&) {
    if (Used()) return;
    lastHitTime = engine::Time::GetTime();
    SetState(true);
}

void Obj_Switch::OnStay(CharacterMotor&) {}

void Obj_Switch::OnExit(CharacterMotor&) {
    if (!oneTime) SetState(false);
}
