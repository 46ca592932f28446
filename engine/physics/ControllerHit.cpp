#include "engine/physics/ControllerHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& ControllerHit::gameObject() const {
    return collider->gameObject();
}

Transform& ControllerHit::transform() const {
    return collider->transform();
}

Rigidbody* ControllerHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
