#pragma once
// A simulated body. A dynamic body moves under gravity, forces and contacts and writes its
// pose back to the transform after every physics step; a kinematic body follows its transform
// and pushes dynamic ones. The colliders on the same object form its shape; its centre of mass
// is the object's origin.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
    Force,          // N, applied over the next step
    Acceleration,   // m/s², the same regardless of mass
    Impulse,        // N·s, at once
    VelocityChange  // m/s, at once, regardless of mass
};

enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Tuning, read by the world before every step.
    float mass = 1.0f;          // kg
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 Velocity() const;  // m/s
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // rad/s about each world axis
    void SetAngularVelocity(const Vector3& w);

    // World position of the centre of mass (the object's origin).
    Vector3 WorldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    detail::BodyState* PhysicsState() const { return state_.get(); }

private:
    friend class detail::PhysicsWorld;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
