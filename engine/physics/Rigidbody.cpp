/*
 * Gives game code access to a body whether or not it is in the physics world. Velocities go
 * straight to the Bullet body while it is there and are otherwise kept in the state record. Forces
 * and torques are summed in that record to wait for a step, so calls between steps add up.
 * Enabling and disabling the component adds it to the world and removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {
// Guards each use of the Bullet body here: the state must exist, be marked as in the world and own
// a body.
bool InWorld(const detail::BodyState* s) {
    return s && s->inWorld && s->body;
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

// A negative registryIndex means the world holds no entry for this body, so there is nothing to
// remove.
Rigidbody::~Rigidbody() {
    if (state_ && state_->registryIndex >= 0) detail::PhysicsWorld::I().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::I().AddBody(*this);
}

void Rigidbody::OnDisable() {
    detail::PhysicsWorld::I().RemoveBody(*this);
}

Vector3 Rigidbody::Velocity() const {
    if (InWorld(state_.get())) return detail::FromBt(state_->body->getLinearVelocity());
    return state_->hasVelocity ? state_->velocity : Vector3::Zero();
}

// Ignored for a body the world has set up as kinematic. Bullet does not wake a sleeping body when
// its velocity is set, hence activate. Outside the world the value is stored, and the flag tells a
// stored zero from no value.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (InWorld(state_.get())) {
        if (state_->kinematic) return;
        state_->body->setLinearVelocity(detail::ToBt(v));
        state_->body->activate(true);
        return;
    }
    state_->velocity = v;
    state_->hasVelocity = true;
}

Vector3 Rigidbody::AngularVelocity() const {
    if (InWorld(state_.get())) return detail::FromBt(state_->body->getAngularVelocity());
    return state_->hasAngularVelocity ? state_->angularVelocity : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (InWorld(state_.get())) {
        if (state_->kinematic) return;
        state_->body->setAngularVelocity(detail::ToBt(w));
        state_->body->activate(true);
        return;
    }
    state_->angularVelocity = w;
    state_->hasAngularVelocity = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return GetTransform().Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            state_->force += force;
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the later division by it: 2 m/s² on a 3 kg body adds 6
            // N.
            state_->force += force * mass;
            break;
        case ForceMode::Impulse:
            state_->impulse += force;
            break;
        case ForceMode::VelocityChange:
            state_->impulse += force * mass;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // Lever arm cross force: 10 N along z, applied 2 m along x from the centre, gives a torque of
    // -20 N·m about y.
    Vector3 turn = Vector3::Cross(position - WorldCenterOfMass(), force);
    switch (mode) {
        case ForceMode::Force:
            state_->torque += turn;
            break;
        case ForceMode::Acceleration:
            state_->torque += turn * mass;
            break;
        case ForceMode::Impulse:
            state_->angularImpulse += turn;
            break;
        case ForceMode::VelocityChange:
            state_->angularImpulse += turn * mass;
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // The mass-independent modes mean an angular acceleration or speed change: scale by the
    // body's inertia when it is known.
    Vector3 scaled = torque;
    if ((mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) && InWorld(state_.get())) {
        scaled = detail::FromBt(state_->body->getInvInertiaTensorWorld().inverse() * detail::ToBt(torque));
    }
    // Once scaled, the modes differ just in whether they act over the step or at once.
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            state_->torque += scaled;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            state_->angularImpulse += scaled;
            break;
    }
}

// A body outside the world reports false, not asleep.
bool Rigidbody::IsSleeping() const {
    return InWorld(state_.get()) && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (InWorld(state_.get())) state_->body->activate(true);
}

}  // namespace engine
