/*
 * The body is kinematic except between CreateTween and DOKill; in between it falls, and a
 * repeating action snaps it back to the pose stored in Awake. Awake must therefore run before
 * either call.
 */
#include "game/parkour/obstacles/Obj_FallingRock.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/physics/Rigidbody.h"
#include "game/lib/core/ExtensionMethods.h"

namespace {
// The function-local static is built on first use, so the list exists before the first rock
// registers itself.
std::vector<Obj_FallingRock*>& Rocks() {
    static std::vector<Obj_FallingRock*> rocks;
    return rocks;
}
}  // namespace

Obj_FallingRock::Obj_FallingRock() {
    Rocks().push_back(this);
}

Obj_FallingRock::~Obj_FallingRock() {
    std::erase(Rocks(), this);
}

const std::vector<Obj_FallingRock*>& Obj_FallingRock::All() {
    return Rocks();
}

void Obj_FallingRock::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->isKinematic = true;
    initPos = GetTransform().Position();
    initRot = GetTransform().Rotation();
    // It falls in the physics steps; frames in between draw it on its way.
    drawn = GetComponent<engine::InterpolatedTransform>();
    if (!drawn) drawn = GetGameObject().AddComponent<engine::InterpolatedTransform>();
}

void Obj_FallingRock::CreateTween() {
    // Ends any earlier repeat first, so calling this twice does not leave two timers resetting the
    // rock.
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
    if (drawn) drawn->Teleported();  // back up at once, not drawn rising
    if (rb) {
        // Without this the rock would start its next drop with the speed of the last one.
        rb->SetVelocity(engine::Vector3::Zero());
        rb->SetAngularVelocity(engine::Vector3::Zero());
    }
}
