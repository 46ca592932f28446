/*
 * Registers a hinge with the physics world and reads its angle and speed back from the Bullet
 * constraint held in the shared state. Until that constraint exists, both readings are 0.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

HingeJoint::HingeJoint() : state_(std::make_unique<detail::JointState>()) {}

HingeJoint::~HingeJoint() {
    if (state_ && state_->registryIndex >= 0) detail::PhysicsWorld::I().RemoveJoint(*this);
}

void HingeJoint::Awake() {
    if (!GetComponent<Rigidbody>()) GetGameObject().AddComponent<Rigidbody>();
}

// The hinge itself is built by the world before the next step, once both bodies are in it.
void HingeJoint::OnEnable() {
    detail::PhysicsWorld::I().AddJoint(*this);
}

void HingeJoint::OnDisable() {
    detail::PhysicsWorld::I().RemoveJoint(*this);
}

float HingeJoint::Angle() const {
    if (!state_->constraint) return 0;
    return state_->constraint->getHingeAngle() * Mathf::Rad2Deg;
}

float HingeJoint::Velocity() const {
    const detail::JointState& s = *state_;
    if (!s.constraint || !s.bodyA) return 0;
    // Bullet's hinge turns about the Z axis of its frame, hence column 2, taken to world space by
    // body A's rotation.
    btVector3 axisWorld =
        s.bodyA->getWorldTransform().getBasis() * s.constraint->getAFrame().getBasis().getColumn(2);
    btVector3 w = s.bodyA->getAngularVelocity();
    // The speed is relative: A at 3 rad/s and B at 1 give 2 rad/s, about 115 degrees/s.
    if (s.bodyB) w -= s.bodyB->getAngularVelocity();
    return w.dot(axisWorld) * Mathf::Rad2Deg;
}

}  // namespace engine
