#include "game/parkour/obstacles/ObstacleMoves.h"

#include <utility>

namespace {
ObstacleMoves::ZiplineMove& Zipline() {
    static ObstacleMoves::ZiplineMove move;
    return move;
}
ObstacleMoves::TeleportMove& TeleportTo() {
    static ObstacleMoves::TeleportMove move;
    return move;
}
}  // namespace

void ObstacleMoves::SetZiplineMove(ZiplineMove move) {
    Zipline() = std::move(move);
}

void ObstacleMoves::SetTeleportMove(TeleportMove move) {
    TeleportTo() = std::move(move);
}

bool ObstacleMoves::DoZipline(CharacterMotor& motor, Obj_Zipline& zipline, engine::Transform& handle) {
    if (!Zipline()) return false;
    Zipline()(motor, zipline, handle);
    return true;
}

bool ObstacleMoves::Teleport(CharacterMotor& motor, engine::Transform& destination) {
    if (!TeleportTo()) return false;
    TeleportTo()(motor, destination);
    return true;
}
