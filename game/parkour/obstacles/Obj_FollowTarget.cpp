/*
 * Copies only the position; without a target the object stays put.
 */
#include "game/parkour/obstacles/Obj_FollowTarget.h"

void Obj_FollowTarget::LateUpdate() {
    if (target) GetTransform().SetPosition(target->GetTransform().Position());
}
