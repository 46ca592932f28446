#pragma once
// Keeps the object at `target`'s position every frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Obj_FollowTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void Update() override;
};
