#pragma once
// The random stage: when the level starts it draws a few distinct stages from its pool, lays them
// end to end (each with its origin on the previous stage's "Target") and puts the goal at the
// last one's "Target". Every stage carries one "Checkpoint", so the level gets one checkpoint
// per stage, in the order laid.
//
// A stage without a "Checkpoint" is laid but adds no checkpoint; one without a "Target" lets the
// next stage start where it started. A pool shorter than `stageMaxNumber` lays each of its
// stages once. Both are logged.
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "game/parkour/level/IRandomStage.h"

class Checkpoint;

class RandomStageLevel : public engine::Component, public IRandomStage {
public:
    static constexpr const char* CHECKPOINT_NAME = "Checkpoint";
    static constexpr const char* TARGET_NAME = "Target";

    std::vector<engine::TemplateRef> stages;  // the stage pool
    int stageMaxNumber = 5;                   // stages to lay

    // Lays a fresh draw of stages and the goal as children of this object; their checkpoints
    // in course order.
    std::vector<Checkpoint*> Init() override;
    // The templates the last Init laid, in order.
    const std::vector<std::string>& LaidStages() const { return laid; }
    // The pool's order after a draw: every template a uniform key in [0, 1], lowest first
    // (ties keep the pool's order).
    static std::vector<size_t> DrawOrder(size_t poolSize);

private:
    std::vector<std::string> laid;
};
