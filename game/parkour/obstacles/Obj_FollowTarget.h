#pragma once
// Keeps the object at `target`'s position every frame. It follows in LateUpdate, where a target
// the simulation moves stands where the frame draws it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Obj_FollowTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void LateUpdate() override;
};
