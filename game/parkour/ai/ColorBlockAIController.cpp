// Sections: board | seeking | steering.
#include "game/parkour/ai/ColorBlockAIController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/parkour/ai/IColorBlockBoard.h"
#include "game/parkour/motor/CharacterMotor.h"

using engine::Vector2;
using engine::Vector3;

// ---- board ---------------------------------------------------------------------------------

void ColorBlockAIController::SetLevel(IColorBlockBoard* level) {
    // Both members are set or both are null: a level that is null or is no engine component fails
    // the cast, and the raw pointer is dropped with it.
    colorBlockLevelHost = dynamic_cast<engine::Component*>(level);
    colorBlockLevel = colorBlockLevelHost ? level : nullptr;
}

IColorBlockBoard* ColorBlockAIController::ColorBlockLevel() const {
    return colorBlockLevelHost ? colorBlockLevel : nullptr;
}

// ---- seeking -------------------------------------------------------------------------------

void ColorBlockAIController::OnColorChange() {
    jumpCount = engine::Random::Range(3, 5);
    // The previous cycle's sequence may still be waiting; left running, it would later overwrite
    // the target this one sets.
    StopSequence(seeking);
    seeking = StartSequence(SeekSequence());
}

std::optional<Vector3> ColorBlockAIController::NearestSafe(float share) const {
    IColorBlockBoard* board = ColorBlockLevel();
    std::optional<Vector3> nearest =
        board ? board->GetNearestCorrectPos(GetTransform().Position()) : std::nullopt;
    if (!nearest) return target;  // no safe cube this cycle: keep heading where it was
    // Scaling is about the world origin: with share 0.5 a cube at (6, 0, -4) gives (3, 0, -2).
    return *nearest * share;
}

engine::Sequence ColorBlockAIController::SeekSequence() {
    co_await engine::WaitSeconds(engine::Random::Range(0.2f, 0.5f));
    // Halfway from the board's centre first: the crowd drifts before it commits.
    target = NearestSafe(0.5f);
    co_await engine::WaitSeconds(engine::Random::Range(0.2f, 4.0f));
    if (engine::Random::Value() > HALT_CHANCE_ABOVE) {
        // Aiming at its own position makes FixedUpdate treat a grounded runner as arrived, so it
        // stops and clears the target until the last leg sets one.
        target = GetTransform().Position();
        co_await engine::WaitSeconds(engine::Random::Range(0.2f, 0.5f));
    }
    target = NearestSafe(1.0f);
}

// ---- steering ------------------------------------------------------------------------------

void ColorBlockAIController::FixedUpdate() {
    CharacterMotor* m = Motor();
    if (!target || !m) return;
    Vector3 position = GetTransform().Position();
    // Drawn anew each step between 0.18 and 0.9, so runners stop at varying distances from the
    // target.
    float slack = ON_TARGET_DISTANCE - engine::Random::Range(0.0f, ON_TARGET_JITTER);
    bool onTarget = std::fabs(position.x - target->x) < slack && std::fabs(position.z - target->z) < slack;
    if (onTarget && m->IsGrounded()) {
        Stop();
        target.reset();
        return;
    }
    Vector2 d(target->x - position.x, target->z - position.z);
    float length = d.Magnitude();
    d = length > MIN_DIRECTION ? d / length : Vector2();
    if (!m->IsGrounded()) {
        // Through the air it keeps its course, whatever the target.
        Vector3 facing = GetTransform().Forward();
        SetInput({facing.x, facing.z}, 1);
        return;
    }
    SetInput(d * GROUND_SPEED, 1);
    // Only grounded steps towards a target get here, so airborne steps neither count as still nor
    // update lastPos.
    if (!NotMoving()) return;
    if (jumpCount > 0) {
        // The jump is spent whether or not the motor accepts the request; at zero, each further
        // hold-up gives up in about one draw of four.
        --jumpCount;
        m->RequestJump();
    } else if (engine::Random::Value() > GIVE_UP_ABOVE) {
        Stop();
        target.reset();
    }
}

bool ColorBlockAIController::NotMoving() {
    Vector3 position = GetTransform().Position();
    float dx = position.x - lastPos.x, dz = position.z - lastPos.z;
    // The distance is squared, so 0.0001 means less than 0.01 m in a step; height is ignored.
    if (dx * dx + dz * dz < NOT_MOVE_SQR_CHECK) {
        if (++notMoveCount >= NOT_MOVE_FRAMES) {
            notMoveCount = 0;
            return true;  // the position is not stored: the next three steps are measured from here
        }
    } else {
        notMoveCount = 0;
    }
    lastPos = position;
    return false;
}
