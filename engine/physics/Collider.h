#pragma once
// Base of the collider components. An enabled collider on an active object is part of the
// collision world: solid colliders block characters, bodies and queries; triggers (isTrigger)
// report OnTriggerEnter/Stay/Exit to the components of both objects instead. The layer comes
// from the object (0..31). A collider without a Rigidbody is static; moving its transform
// (a platform driven by a tween) moves it, and it then pushes bodies as a kinematic one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderBody;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;  // a zone that reports overlaps instead of blocking

    // World-space box around the collider; an empty box at the object's position while the
    // collider is not in the world (disabled, inactive or without a usable shape).
    Bounds GetBounds() const;
    // The Rigidbody that moves this collider, or null for a static one.
    Rigidbody* AttachedRigidbody() const;

    // The geometry to build; each collider kind describes itself.
    virtual ColliderShape Describe() const = 0;
    // Tuning (size, centre, radius, isTrigger...) edited in place on a collider that does not
    // move: the world looks at it again in its next sync. A collider whose object moves, a new
    // one and Physics::SyncTransforms() are looked at without it; the world does not describe
    // every collider on every step.
    void TuningChanged();

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: the world's record of this collider (null while not in the world).
    detail::ColliderBody* PhysicsBody() const { return body_.get(); }

private:
    friend class detail::PhysicsWorld;
    std::unique_ptr<detail::ColliderBody> body_;
};

}  // namespace engine
