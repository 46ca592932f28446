#pragma once
// A platform that sinks under a character's weight, up to `distance` below where it was
// placed, and rises back once nobody stands on it. Runs at the simulation step, and counts its
// time in steps, so a press lasts as long at every frame rate; drawn between steps.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/motor/IInteractableObj.h"

class Obj_Floating : public engine::Component, public IInteractableObj {
public:
    // Steps after the last touch during which a grounded character still presses.
    static constexpr int PRESS_FRAMES = 3;

    float distance = 0;     // how far it sinks, m
    float speed = 0;        // sinking and rising speed, m/s
    float angleLimit = 20;  // degrees from straight down within which a touch presses

    const engine::Vector3& StartPos() const { return startPos; }
    const engine::Vector3& LowestPos() const { return lowestPos; }

    void Start() override;
    void FixedUpdate() override;
    void OnHit(CharacterMotor& characterMotor, const engine::ControllerHit& hit) override;

private:
    engine::Ref<CharacterMotor> motor;
    engine::Vector3 startPos;
    engine::Vector3 lowestPos;
    bool onHit = false;
    int lastHitFrame = 0;  // the step of the last touch (Time::FixedStepCount)
    bool started = false;
};
