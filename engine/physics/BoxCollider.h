#pragma once
// A box, centred on `center` in the object's space and scaled with the object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;                 // local offset, m
    Vector3 size = Vector3::One();  // edge lengths before the object's scale, m

    ColliderShape Describe() const override;
};

}  // namespace engine
