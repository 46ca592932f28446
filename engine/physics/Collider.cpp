/*
 * Ties a collider component's life to the physics world, which keeps its record in body_. Enabling
 * adds the collider, disabling removes it, and a tuning change only queues it for the next sync.
 * The bounds are worked out on demand from that record and the live transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ColliderBody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    auto& world = detail::PhysicsWorld::I();
    // Normally OnDisable has taken it out already; a component freed without one must not
    // leave a dangling Bullet object behind.
    if (body_ && body_->registryIndex >= 0) world.RemoveCollider(*this);
    // Runs even when the collider had already left the world, unlike the removal above.
    world.ForgetCollider(this);
}

void Collider::OnEnable() {
    detail::PhysicsWorld::I().AddCollider(*this);
}

void Collider::OnDisable() {
    detail::PhysicsWorld::I().RemoveCollider(*this);
}

void Collider::TuningChanged() {
    detail::PhysicsWorld::I().QueueCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    if (!body_ || body_->registryIndex < 0 || !body_->shape) return Bounds(t.Position(), Vector3::Zero());
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    // An upright shape ignores the object's rotation, but its offset from the origin still turns
    // with it.
    btTransform pose =
        detail::ToBt(p + q * body_->shapeOffset, body_->built.upright ? Quaternion::Identity() : q);
    btVector3 lo, hi;
    body_->shape->getAabb(pose, lo, hi);
    Vector3 min = detail::FromBt(lo), max = detail::FromBt(hi);
    return Bounds((min + max) * 0.5f, max - min);
}

}  // namespace engine
