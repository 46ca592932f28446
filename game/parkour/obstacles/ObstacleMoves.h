#pragma once
// The special moves obstacles start on a character: riding a zipline and being teleported.
// The motor carries them out (its zipline sequence and its teleport) by default; tests may
// install stand-ins. A move set to nothing is refused and leaves the obstacle as it was.
#include <functional>

namespace engine {
class Transform;
}
class CharacterMotor;
class Obj_Zipline;

class ObstacleMoves {
public:
    ObstacleMoves() = delete;

    // Starts the motor's zipline sequence, which runs Obj_Zipline::DOMove(handle, motor) as
    // its ride step and destroys the handle when it is over.
    using ZiplineMove =
        std::function<void(CharacterMotor& motor, Obj_Zipline& zipline, engine::Transform& handle)>;
    // Puts the character at the destination's position and rotation.
    using TeleportMove = std::function<void(CharacterMotor& motor, engine::Transform& destination)>;

    static void SetZiplineMove(ZiplineMove move);
    static void SetTeleportMove(TeleportMove move);

    // False when no move is installed (nothing happened).
    static bool DoZipline(CharacterMotor& motor, Obj_Zipline& zipline, engine::Transform& handle);
    static bool Teleport(CharacterMotor& motor, engine::Transform& destination);
};
