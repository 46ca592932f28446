/*
 * Passes each touch to ObstacleMoves::Teleport and ignores its result; without a destination
 * nothing happens.
 */
#include "game/parkour/obstacles/Obj_Teleporter.h"

#include "game/parkour/obstacles/ObstacleMoves.h"

void Obj_Teleporter::OnHit(CharacterMotor& characterMotor, const engine::ControllerHit&) {
    if (!destination) return;
    ObstacleMoves::Teleport(characterMotor, destination->GetTransform());
}
