#pragma once
// A switch worked by touch (each press flips it; a press held against it flips it once) or by
// its zone (on while a character is inside). It plays its animations while on, and may show a
// stage and run listeners per state. A one-time switch works once and then stays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIEvent.h"
#include "game/parkour/motor/IInteractableObj.h"
#include "game/parkour/motor/IStayableObj.h"

class Obj_Switch : public engine::Component, public IInteractableObj, public IStayableObj {
public:
    // A touch flips the switch only after the touches paused for longer than this, s.
    static constexpr float TOUCH_REPEAT_TIME = 0.5f;

    bool isOn = false;
    bool oneTime = false;                                    // works on the first use only
    std::vector<engine::Ref<engine::TweenAnimation>> anims;  // played while on, paused while off
    bool customVisual = false;                               // show onStage / offStage by state
    engine::Ref<engine::GameObject> onStage;
    engine::Ref<engine::GameObject> offStage;
    bool customAction = false;  // tell onAction / offAction
    engine::UIEvent<> onAction;
    engine::UIEvent<> offAction;

    void SetState(bool on);
    float LastHitTime() const { return lastHitTime; }

    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;
    void OnEnter(CharacterMotor& motor) override;
    void OnStay(CharacterMotor& motor) override;
    void OnExit(CharacterMotor& motor) override;

private:
    bool Used() const { return oneTime && lastHitTime >= 0; }

    float lastHitTime = -1;  // game time of the last touch or entry, s; -1 before any
};
