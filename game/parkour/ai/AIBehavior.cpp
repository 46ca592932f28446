/*
 * Positions are converted on demand, so they follow the checkpoint's current transform.
 */
#include "game/parkour/ai/AIBehavior.h"

#include "engine/core/Transform.h"

engine::Vector3 Footprint::GetPos(const engine::Transform& checkpoint) const {
    return checkpoint.TransformPoint(pos);
}
