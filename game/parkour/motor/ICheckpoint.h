#pragma once
// A numbered spawn point the motor can reach and come back to. The level's checkpoints
// implement it on the object of their trigger zone (tagged "Checkpoint").
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class ICheckpoint {
public:
    virtual ~ICheckpoint() = default;
    // Position along the course: a higher index is further on.
    virtual int Index() const = 0;
    // The checkpoint's own pose; a character reset here stands 0.5 m above `position`.
    virtual void GetPosAndRot(engine::Vector3& position, engine::Quaternion& rotation) const = 0;
};
