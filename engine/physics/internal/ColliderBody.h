#pragma once
#include <cstdint>
// The world's record of one enabled collider: its Bullet shape and, when it stands on its own
// (no Rigidbody carries it), its Bullet object.
#include <memory>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/internal/Link.h"

namespace engine::detail {

struct ColliderBody {
    Collider* owner = nullptr;
    int registryIndex = -1;

    // The shape in world scale, and what it was built from.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    ColliderShape built;
    Vector3 builtScale;
    Vector3 shapeOffset;  // centre offset in the object's unscaled frame, m

    // Standing on its own: the Bullet object (a static or kinematic body of no mass).
    std::unique_ptr<btRigidBody> object;
    Link link;
    bool inWorld = false;
    bool kinematic = false;  // has followed a moving transform: Bullet tracks its velocity

    // Carried by a Rigidbody's compound shape instead.
    BodyState* attachedTo = nullptr;

    // The transform as last seen, to notice moves; the stamp skips the world-pose maths for
    // the many colliders that never move.
    Vector3 lastPos;
    Quaternion lastRot;
    uint64_t poseStamp = UINT64_MAX;
    bool warnedMesh = false;
    bool queued = false;  // on the world's list of colliders to look at in the next sync
};

}  // namespace engine::detail
