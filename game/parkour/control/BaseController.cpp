/*
 * Builds the character's model on waking and gives it to the motor together with this controller.
 * The motor is looked up on demand, so `CreateCharacter` can already call `Motor()` before
 * anything is bound.
 */
#include "game/parkour/control/BaseController.h"

#include "engine/core/GameObject.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/skins/CharacterSkin.h"

CharacterMotor* BaseController::Motor() {
    if (!motor) motor = GetGameObject().GetComponent<CharacterMotor>();
    return motor.get();
}

void BaseController::Awake() {
    CharacterSkin* model = CreateCharacter();
    skin = model;
    BindMotor(model);
}

ICheckpoint* BaseController::CurrCP() {
    CharacterMotor* m = Motor();
    return m ? m->CurrCP() : nullptr;
}

void BaseController::BindMotor(CharacterSkin* model) {
    CharacterMotor* m = Motor();
    if (!m || !model) return;
    m->Init(&model->GetGameObject(), this);
}
