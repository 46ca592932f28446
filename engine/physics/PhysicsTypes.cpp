/*
 * Pairs the content names of physics settings with pointers to the members that hold them. Enums
 * and plain structs are registered before the components whose fields use them, and the shape
 * colliders build on the entry of their base class. The module at the end gathers these types
 * under the one function that start-up calls.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// The last three names are unions of the single-axis bits: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll is 14 + 112 = 126.
REGISTER_ENUM(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
              FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll);
REGISTER_STRUCT(JointLimits, field("min", &JointLimits::min), field("max", &JointLimits::max));

// The shape colliders below take isTrigger from here through inherits, so they list just their own
// geometry.
REGISTER_COMPONENT(Collider, field("isTrigger", &Collider::isTrigger));
REGISTER_COMPONENT(BoxCollider, inherits<Collider>(), field("center", &BoxCollider::center),
                   field("size", &BoxCollider::size));
REGISTER_COMPONENT(SphereCollider, inherits<Collider>(), field("center", &SphereCollider::center),
                   field("radius", &SphereCollider::radius));
REGISTER_COMPONENT(CapsuleCollider, inherits<Collider>(), field("center", &CapsuleCollider::center),
                   field("radius", &CapsuleCollider::radius), field("height", &CapsuleCollider::height),
                   field("direction", &CapsuleCollider::direction));
REGISTER_COMPONENT(MeshCollider, inherits<Collider>(), field("vertices", &MeshCollider::vertices),
                   field("triangles", &MeshCollider::triangles));
// Has no inherits entry, unlike the shapes above, so isTrigger is not among its registered fields.
REGISTER_COMPONENT(CharacterController, field("radius", &CharacterController::radius),
                   field("height", &CharacterController::height),
                   field("center", &CharacterController::center),
                   field("skinWidth", &CharacterController::skinWidth),
                   field("stepOffset", &CharacterController::stepOffset),
                   field("slopeLimit", &CharacterController::slopeLimit));
// Covers the public tuning members. Velocities and pending forces live in the body's private state
// and are not registered.
REGISTER_COMPONENT(Rigidbody, field("mass", &Rigidbody::mass), field("drag", &Rigidbody::drag),
                   field("angularDrag", &Rigidbody::angularDrag), field("useGravity", &Rigidbody::useGravity),
                   field("isKinematic", &Rigidbody::isKinematic),
                   field("constraints", &Rigidbody::constraints));
REGISTER_COMPONENT(HingeJoint, field("connectedBody", &HingeJoint::connectedBody),
                   field("anchor", &HingeJoint::anchor), field("axis", &HingeJoint::axis),
                   field("useLimits", &HingeJoint::useLimits), field("limits", &HingeJoint::limits));

// Names each type registered above, in the same order; keep the two in step when adding a type.
REGISTRATION_MODULE(RegisterPhysicsTypes, RigidbodyConstraints, JointLimits, Collider, BoxCollider,
                    SphereCollider, CapsuleCollider, MeshCollider, CharacterController, Rigidbody,
                    HingeJoint);

}  // namespace engine
