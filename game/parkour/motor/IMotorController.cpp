/*
 * Gives the optional controller events empty bodies; the popup wait is a coroutine that finishes
 * without waiting on anything.
 */
#include "game/parkour/motor/IMotorController.h"

void IMotorController::OnReachCheckpoint(bool) {}

void IMotorController::OnDie(const std::string&, bool) {}

void IMotorController::OnRecoverComplete() {}

engine::Sequence IMotorController::CheckAndShowLosePopup() {
    co_return;
}
