#pragma once
// The runner of the colour-block level. It rests until a cycle starts; then, after a short
// pause, it heads halfway to the nearest safe cube, sometimes halts for a moment, and goes on to
// the safe cube itself. It jumps when it is held up (a few times per cycle) and may give up.
// In the air it keeps its course. Touching a checkpoint or recovering does nothing: the level
// has no revival, so a fall takes the runner out.
//
// Sections: constants | state | board | motor events | engine hooks | internals.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/parkour/ai/BaseAIController.h"

class IColorBlockBoard;

class ColorBlockAIController : public BaseAIController {
public:
    // --- constants ---
    static constexpr float ON_TARGET_DISTANCE = 0.9f;     // per axis, m
    static constexpr float NOT_MOVE_SQR_CHECK = 0.0001f;  // a step's move below this is no move, m²
    static constexpr float ON_TARGET_JITTER = 0.72f;      // most taken off ON_TARGET_DISTANCE per step, m
    static constexpr int NOT_MOVE_FRAMES = 3;             // still steps in a row that count as held up
    static constexpr float GROUND_SPEED = 0.8f;           // stick length on the ground
    static constexpr float HALT_CHANCE_ABOVE = 0.66f;     // a draw above it halts before the last leg
    static constexpr float GIVE_UP_ABOVE = 0.75f;         // a draw above it gives up when out of jumps
    static constexpr float MIN_DIRECTION = 1e-5f;         // shorter offsets have no direction, m
    static constexpr const char* KIND = "ColorBlock";

    // --- state ---
    std::optional<engine::Vector3> target;  // where it heads; none: it rests
    int jumpCount = 0;                      // jumps left this cycle for getting unstuck
    engine::Vector3 lastPos;
    int notMoveCount = 0;

    // --- board ---
    // The board it plays on (the colour-block level); kept through its component.
    void SetLevel(IColorBlockBoard* level);
    IColorBlockBoard* ColorBlockLevel() const;
    // A new cycle has started: seek this cycle's safe cube.
    void OnColorChange();

    // --- motor events ---
    const char* Kind() const override { return KIND; }
    void OnReachCheckpoint(bool) override {}
    void OnRecoverComplete() override {}

    // --- engine hooks ---
    // Steers once a simulation step, as its motor moves.
    void FixedUpdate() override;

private:
    engine::Sequence SeekSequence();
    // The safe position nearest to the runner now, scaled by `share` (0.5 is halfway from the
    // board's centre); the current target when there is none.
    std::optional<engine::Vector3> NearestSafe(float share) const;
    // True on the NOT_MOVE_FRAMES-th still step in a row.
    bool NotMoving();

    engine::Ref<engine::Component> colorBlockLevelHost;  // keeps colorBlockLevel honest
    IColorBlockBoard* colorBlockLevel = nullptr;
    engine::SequenceHandle seeking;
};
