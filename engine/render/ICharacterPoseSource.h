#pragma once
// What a primitive character needs to know to pose itself: the animation state it is in, how
// far through it, and how fast it moves. The animator (or anything else) implements this.
#include <string>

namespace engine {

struct CharacterAnimState {
    std::string stateName;     // the state's short name: "Idle", "Run", "Jump", "Fall", "Climb", ...
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one cycle, beyond for loops
    float speed = 0;           // horizontal speed in m/s (the "MoveSpeed" parameter)
};

class ICharacterPoseSource {
public:
    virtual ~ICharacterPoseSource() = default;
    virtual CharacterAnimState GetCharacterAnimState() const = 0;
};

}  // namespace engine
