#pragma once
// Where an animator's root motion goes. A component implementing this on the animated object
// (the character controller, or a motor that wants to filter it) receives each step's motion;
// without one, the animator moves the transform directly.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class IRootMotionTarget {
public:
    virtual ~IRootMotionTarget() = default;
    // World-space displacement in metres and rotation change for this step.
    virtual void ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) = 0;
};

}  // namespace engine
