#pragma once
// A platform that fades away when touched, stays gone for `recoveryTime` and fades back; it is
// solid while its fade is above `disableOnFade`. Touches during the cycle change nothing.
#include "engine/core/Component.h"
#include "engine/seq/Sequence.h"
#include "game/parkour/motor/IInteractableObj.h"

class InstanceColor;
namespace engine {
class BoxCollider;
}

class Obj_Fadeable : public engine::Component, public IInteractableObj {
public:
    float fadeTime = 0;           // s of each fade (out and back in)
    float recoveryTime = 2;       // s gone before fading back
    float disableOnFade = 0.25f;  // fade at or below which characters pass through

    bool Fading() const { return fading; }
    float Fade() const;

    void Awake() override;
    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;

private:
    engine::Sequence FadeCycle();
    void SetFade(float value);

    InstanceColor* instanceColor = nullptr;
    engine::BoxCollider* box = nullptr;
    bool fading = false;
};
