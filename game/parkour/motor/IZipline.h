#pragma once
// A zipline a character rides hanging from a handle. The motor runs the ride as one step of its
// zipline sequence (CharacterMotor::DoZipline).
#include "engine/seq/Sequence.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CharacterMotor;

class IZipline {
public:
    virtual ~IZipline() = default;
    // Moves `movingHandle` along the line and keeps the character at its starting offset from
    // the handle; ends when the handle reaches the end of the line.
    virtual engine::Sequence DOMove(engine::Transform& movingHandle, CharacterMotor& motor) = 0;
    // The ride is over and the rider has let go of `handle`: by default it is destroyed; a
    // zipline that keeps its handles takes it back instead.
    virtual void ReleaseHandle(engine::GameObject& handle);
};
