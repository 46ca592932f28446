#pragma once
// The world's record of one hinge: the Bullet constraint and what it was built from.
#include <memory>

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include "engine/math/Vector.h"
#include "engine/physics/HingeJoint.h"

namespace engine::detail {

struct JointState {
    HingeJoint* owner = nullptr;
    int registryIndex = -1;
    std::unique_ptr<btHingeConstraint> constraint;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;  // null: hinged to the world
    // Built from these.
    Rigidbody* connected = nullptr;
    Vector3 anchor, axis;
    bool useLimits = false;
    JointLimits limits;
};

}  // namespace engine::detail
