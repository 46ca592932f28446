#pragma once
// Hinges the Rigidbody on this object to another body, or to the world (a seesaw on its
// pivot). Adds a Rigidbody to the object when there is none.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody;

namespace detail {
struct JointState;
class PhysicsWorld;
}  // namespace detail

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;  // degrees
};

class HingeJoint : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;     // none: hinged to the world where the anchor is now
    Vector3 anchor;                   // pivot in the object's space, m
    Vector3 axis = Vector3::Right();  // hinge axis in the object's space
    bool useLimits = false;
    JointLimits limits;  // allowed angle range when useLimits

    float Angle() const;     // current angle about the axis, degrees (0 where it was built)
    float Velocity() const;  // degrees/s

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    detail::JointState* PhysicsState() const { return state_.get(); }

private:
    friend class detail::PhysicsWorld;
    std::unique_ptr<detail::JointState> state_;
};

}  // namespace engine
