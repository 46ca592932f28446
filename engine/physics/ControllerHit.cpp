/*
 * Reaches the touched object through the hit's collider. Only the rigidbody getter accepts a null
 * collider; the other two need one set.
 */
#include "engine/physics/ControllerHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& ControllerHit::GetGameObject() const {
    return collider->GetGameObject();
}

Transform& ControllerHit::GetTransform() const {
    return collider->GetTransform();
}

Rigidbody* ControllerHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace engine
