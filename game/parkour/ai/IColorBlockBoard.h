#pragma once
// The colour-block board as its runners and the level driver see it: where a runner starts and
// where this cycle's safe cubes are. The colour-block level implements it.
#include <optional>

#include "engine/math/Vector.h"

class IColorBlockBoard {
public:
    virtual ~IColorBlockBoard() = default;
    // The next start point for a runner, (x, 0, z) of a board cube.
    virtual engine::Vector3 GetRandomOffset() = 0;
    // The safe cube nearest to `characterPos` on the ground plane, as (x, 0, z); none when this
    // cycle's safe colour has no cube.
    virtual std::optional<engine::Vector3> GetNearestCorrectPos(
        const engine::Vector3& characterPos) const = 0;
};
