/*
 * DoZipline and TeleportTo's caller run whatever function sits in one shared slot per move. A Set
 * call replaces that slot for all obstacles until the next Set call.
 */
#include "game/parkour/obstacles/ObstacleMoves.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/obstacles/Obj_Zipline.h"

namespace {
// The motor's own moves by default; tests may install stand-ins.
ObstacleMoves::ZiplineMove& Zipline() {
    // The default is put in on first access, so a Set call made before any ride is not overwritten
    // later.
    static ObstacleMoves::ZiplineMove move = [](CharacterMotor& motor, Obj_Zipline& zipline,
                                                engine::Transform& handle) {
        motor.DoZipline(zipline, handle.GetGameObject());
    };
    return move;
}
ObstacleMoves::TeleportMove& TeleportTo() {
    static ObstacleMoves::TeleportMove move = [](CharacterMotor& motor, engine::Transform& destination) {
        motor.Teleport(destination);
    };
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
    // Calling an empty std::function throws std::bad_function_call, so an empty slot is reported
    // as false instead.
    if (!Zipline()) return false;
    Zipline()(motor, zipline, handle);
    return true;
}

bool ObstacleMoves::Teleport(CharacterMotor& motor, engine::Transform& destination) {
    if (!TeleportTo()) return false;
    TeleportTo()(motor, destination);
    return true;
}
