#include "game/parkour/obstacles/Obj_FallingRock.h"

#include "engine/physics/Rigidbody.h"
#include "game/lib/core/ExtensionMethods.h"

void Obj_FallingRock::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->isKinematic = true;
    initPos = GetTransform().Position();
    initRot = GetTransform().Rotation();
}

void Obj_FallingRock::CreateTween() {
    DOKill();
    if (rb) rb->isKinematic = false;
    resetHandle = Bramble::ExtensionMethods::RepeatAction(this, resetTime, [this] { ResetPose(); });
}

void Obj_FallingRock::DOKill() {
    if (resetHandle) resetHandle->Dispose();
    resetHandle.reset();
    if (rb) rb->isKinematic = true;
    ResetPose();
}

void Obj_FallingRock::ResetPose() {
    GetTransform().SetPositionAndRotation(initPos, initRot);
    if (rb) {
        rb->SetVelocity(engine::Vector3::Zero());
        rb->SetAngularVelocity(engine::Vector3::Zero());
    }
}
