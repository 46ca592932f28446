#pragma once
// What a character wants to do this frame. The player's controller, the AI runners and the
// autopilot all write the same struct into their motor; the motor takes it at the start of
// each of its frames.
#include "engine/math/Vector.h"

struct MotorInput {
    engine::Vector2 moveHoriz;  // wanted direction on the ground plane (x, z), length 0..1
    float climb = 0;            // ladder input, -1..1
    bool jump = false;          // a jump press; the motor clears it when it takes it
};
