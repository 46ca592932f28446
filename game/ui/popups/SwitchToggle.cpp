/*
 * Slides two images along one path and cross-fades them when the toggle changes. Awake records
 * their places as the path's ends and starts listening; each change reaches OnSwitch, whose tween
 * calls Apply at every step.
 */
#include "game/ui/popups/SwitchToggle.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/data/RefData.h"
#include "game/services/AudioManager.h"

void SwitchToggle::Awake() {
    if (activeImage) activePos = activeImage->GetTransform().LocalPosition();
    if (inActiveImage) inActivePos = inActiveImage->GetTransform().LocalPosition();
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    engine::Ref<SwitchToggle> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnSwitch(on);
    });
}

void SwitchToggle::OnEnable() {
    // Silent, since no one pressed the switch.
    if (toggle && toggle->isOn) OnSwitch(true, false);
}

void SwitchToggle::OnSwitch(bool on, bool audio) {
    if (audio) {
        if (const RefData* ref = RefData::I()) AudioManager::Play(ref->audio.buttonClick, false);
    }
    // Two runs at once would fight over the same positions and alphas.
    if (tween) tween->Kill();
    engine::Ref<SwitchToggle> self(this);
    tween = engine::Tweens::Value(0, 1, ANIMATION_DURATION, [self, on](float t) {
                if (self) self->Apply(on, t);
            })->SetLink(&GetGameObject(), engine::LinkBehaviour::KillOnDisable);
}

void SwitchToggle::Apply(bool on, float t) {
    engine::Vector3 from = on ? inActivePos : activePos;
    engine::Vector3 to = on ? activePos : inActivePos;
    // Switching on from x -40 to 40, t = 0.25 puts both images at -20, with alphas 0.25 and 0.75.
    engine::Vector3 at = from + (to - from) * t;
    if (activeImage) {
        activeImage->GetTransform().SetLocalPosition(at);
        activeImage->color.a = on ? t : 1 - t;
    }
    if (inActiveImage) {
        inActiveImage->GetTransform().SetLocalPosition(at);
        inActiveImage->color.a = on ? 1 - t : t;
    }
}
