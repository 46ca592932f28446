#include "game/parkour/obstacles/Obj_FollowTarget.h"

void Obj_FollowTarget::Update() {
    if (target) GetTransform().SetPosition(target->GetTransform().Position());
}
