#pragma once
// The record every Bullet object of ours points to (its user pointer): who owns it and the
// facts the pair filter and the queries need without touching the components.
#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {
class Collider;
}

namespace engine::detail {

struct BodyState;

struct Link {
    enum class Kind : uint8_t { Collider, Body };
    Kind kind = Kind::Collider;
    Collider* collider = nullptr;  // Kind::Collider: a collider standing on its own
    BodyState* body = nullptr;     // Kind::Body: a Rigidbody and the colliders it carries
    int layer = 0;
    bool trigger = false;
    bool mover = false;                   // a Rigidbody or a character: pairs with triggers raise events
    bool dynamic = false;                 // simulated: needs contacts with everything solid
    bool controller = false;              // a character controller's capsule
    uint64_t movedStamp = 0;              // sync count when it last followed its transform
    btCollisionObject* object = nullptr;  // the Bullet object while it is in the world
};

// Our record for a Bullet object; null for objects that are not ours.
inline Link* LinkOf(const btCollisionObject* object) {
    return object ? static_cast<Link*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
