#pragma once
// The world's record of one Rigidbody: the Bullet body, the compound shape made of the
// colliders on its object, the tuning it was set up with and forces waiting for the next step.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Link.h"

namespace engine::detail {

struct BodyState {
    Rigidbody* owner = nullptr;
    int registryIndex = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;     // the solid colliders of the object it carries
    std::vector<Collider*> shapeOwners;  // compound child i belongs to shapeOwners[i]
    Link link;
    bool inWorld = false;

    // Tuning applied to the Bullet body.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    float drag = -1, angularDrag = -1;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool configured = false;

    // Waiting for the next step (or for the body to enter the world).
    Vector3 force, torque;
    Vector3 impulse, angularImpulse;
    bool hasVelocity = false, hasAngularVelocity = false;
    Vector3 velocity, angularVelocity;

    Vector3 lastPos;
    Quaternion lastRot;
};

}  // namespace engine::detail
