#pragma once
// One collider a character controller touched during a Move, as reported to the components of
// the character's object through OnControllerColliderHit (once per collider per Move).
#include "engine/math/Vector.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;          // world contact point, m
    Vector3 normal;         // surface normal at the point, facing the character
    Vector3 moveDirection;  // unit direction of the whole Move that touched it
    float moveLength = 0;   // distance travelled in that Move before the touch, m

    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

}  // namespace engine
