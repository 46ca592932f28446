#pragma once
// The brain on top of a parkour character's motor, shared by the player and the runners: it
// builds the character's model when the object wakes and binds the motor to it. The events the
// motor reports are left to each kind of controller.
//
// Sits on the character root next to the CharacterMotor and its CharacterController.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/parkour/motor/IMotorController.h"

class CharacterMotor;
class CharacterSkin;
class ICheckpoint;

class BaseController : public engine::Component, public IMotorController {
public:
    // The model built for this character; empty when it could not be built.
    engine::Ref<CharacterSkin> skin;

    // The motor on the same object, looked up on first use and kept; null without one.
    CharacterMotor* Motor();

    // Builds the model and binds the motor to it. A character without a model is left unbound
    // (the failure is logged where the model is built).
    void Awake() override;

    void PlaySound(const std::string& clip) override = 0;
    void OnReachCheckpoint(bool isNew) override = 0;
    void OnDie(const std::string& why, bool canRevive) override = 0;
    void OnRecoverComplete() override = 0;
    void OnReachGoal() override = 0;

protected:
    // Builds this character's model under the root; null when that fails.
    virtual CharacterSkin* CreateCharacter() = 0;
    // The motor's current checkpoint; null before the first one.
    ICheckpoint* CurrCP();
    // Binds the motor to `model` (no-op without a motor or a model).
    void BindMotor(CharacterSkin* model);

private:
    engine::Ref<CharacterMotor> motor;
};
