#pragma once
// A character controller's working state: the swept capsule (inflated by the skin), what its
// last Move found, and the bookkeeping that decides when to push out of geometry.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {
class Collider;
class Component;
}  // namespace engine

namespace engine::detail {

// The clearance a controller keeps beyond its skin from what it stops against, m. Sweeps that
// start closer than Bullet's 1 mm contact tolerance report a hit even when they run along a
// surface, so resting a little farther out keeps sliding smooth.
constexpr float CONTACT_GAP = 0.002f;

struct ControllerHitRecord {
    Ref<Collider> collider;
    Vector3 point, normal;
    float moveLength = 0;
};

struct ControllerState {
    // Tuning the capsule was built from (as set on the component, and the object's scale).
    float radius = -1, height = -1, skinWidth = -1;
    Vector3 center, scale;
    // The capsule in world units.
    float worldRadius = 0;  // m
    float worldHeight = 0;  // end to end, m
    float skin = 0;         // m
    Vector3 offset;         // capsule centre from the object's origin, before its rotation, m
    std::unique_ptr<btCapsuleShape> sweepShape;  // radius + skin: what the moves sweep
    std::unique_ptr<btCapsuleShape> probeShape;  // radius + skin + contact gap
    btCollisionObject probe;                     // for the push out of overlaps

    bool needsRecovery = true;  // start of life, teleports, resizes
    bool hasLast = false;
    Vector3 lastCenter;
    uint64_t checkedStamp = 0;  // the world sync whose moving colliders were checked

    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    Vector3 velocity;
    std::vector<ControllerHitRecord> hits;  // this Move's, one per collider

    static constexpr size_t HIT_ROOM = 8;  // hits and components of one Move before the lists grow
    ControllerState() { hits.reserve(HIT_ROOM); }
};

}  // namespace engine::detail
