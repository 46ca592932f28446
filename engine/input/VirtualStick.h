#pragma once
// The movement stick as the keyboard, a game controller or a script push it: each axis in
// -1..1, y up (forward), the pair never longer than 1. The on-screen joystick reads it when no
// finger is on it.
#include "engine/math/Vector.h"

namespace engine {

struct VirtualStick {
    float horizontal = 0;
    float vertical = 0;

    Vector2 Value() const { return {horizontal, vertical}; }
    bool IsZero() const { return horizontal == 0 && vertical == 0; }
};

}  // namespace engine
