#pragma once
// Tweens the object's instance colour to `to` while its section is active.
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"
#include "game/parkour/obstacles/Obj_Tweener.h"

class InstanceColor;

class Obj_DoColor : public Obj_Tweener {
public:
    engine::Color to = engine::Color::White();  // end colour
    float duration = 1;                         // s per cycle
    float delay = 0;                            // s before the first cycle
    int loop = 0;                               // cycles (0 and 1: once; -1: forever)
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Ease ease = engine::Ease::Linear;
    engine::UIEvent<> onComplete;  // told when the last cycle ends

    void CreateTween() override;
    void DOKill() override;

    const engine::TweenPtr& Tween() const { return tween; }

    void Awake() override;

private:
    InstanceColor* instanceColor = nullptr;
    engine::TweenPtr tween;
};
