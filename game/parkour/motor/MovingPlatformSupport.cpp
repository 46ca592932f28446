/*
 * Carries a character by comparing the platform's pose with the one stored at the last carry. A
 * contact from above picks the platform and records its pose, DoUpdate moves the character by the
 * difference and records again, and AfterStep drops the platform once the character is airborne or
 * dead. SetMotor has to come first, since contacts and updates are ignored without a motor.
 */
#include "game/parkour/motor/MovingPlatformSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"
#include "game/parkour/motor/CharacterMotor.h"

using engine::Quaternion;
using engine::Vector3;

void MovingPlatformSupport::SetMotor(CharacterMotor* characterMotor) {
    motor = characterMotor;
}

engine::Transform* MovingPlatformSupport::CurrentPlatform() const {
    return currentPlatform ? &currentPlatform->GetTransform() : nullptr;
}

void MovingPlatformSupport::Clear() {
    currentPlatform.reset();
}

void MovingPlatformSupport::OnControllerColliderHit(const engine::ControllerHit& hit) {
    if (!motor || !hit.collider) return;
    engine::GameObject& other = hit.collider->GetGameObject();
    // The mask holds one bit per layer: layer 3 gives 1 << 3 = 8, so a mask of 12 accepts it and a
    // mask of 4 does not.
    if ((platformMask & (1 << other.Layer())) == 0) return;
    // For a unit normal, a dot above 0.5 means a surface tilted less than 60 degrees from level.
    if (Vector3::Dot(hit.normal, Vector3::Up()) <= 0.5f || !motor->IsGrounded()) return;
    // Touching the same platform again must not record its pose, or motion that DoUpdate has not
    // applied yet would be lost.
    if (currentPlatform.get() == &other) return;
    currentPlatform = &other;
    Record();
}

void MovingPlatformSupport::DoUpdate() {
    if (!motor || !currentPlatform) return;
    const engine::Transform& platform = currentPlatform->GetTransform();
    engine::Transform& root = GetTransform();
    Vector3 d = root.Position() - platform.Position();
    Quaternion q = platform.Rotation() * Quaternion::Inverse(lastPlatformRot);
    Vector3 scaleNow = platform.LocalScale();
    // A stretch moves the character with the surface under it, per axis.
    Vector3 stretch(lastPlatformScale.x != 0 ? scaleNow.x / lastPlatformScale.x : 1,
                    lastPlatformScale.y != 0 ? scaleNow.y / lastPlatformScale.y : 1,
                    lastPlatformScale.z != 0 ? scaleNow.z / lastPlatformScale.z : 1);
    // Sums travel, the swing of the offset around the pivot, and stretch. With an x offset of 2
    // and the x scale going from 1 to 1.5, stretch adds 2 * 1.5 - 2 = 1.
    Vector3 displacement =
        (platform.Position() - lastPlatformPos) + (q * d - d) + (Vector3::Scale(d, stretch) - d);
    if (displacement != Vector3::Zero()) motor->Move(displacement);
    // Just the yaw is passed on, so a tilting platform does not tip the character over.
    float yaw = q.EulerAngles().y;
    if (yaw != 0) root.SetRotation(Quaternion::Euler(0, yaw, 0) * root.Rotation());
    // The move may have touched something that destroyed the platform.
    if (currentPlatform) Record();
}

void MovingPlatformSupport::AfterStep() {
    if (!motor || !currentPlatform) return;
    if (!motor->IsGrounded() || motor->IsDead()) Clear();
}

void MovingPlatformSupport::Record() {
    const engine::Transform& platform = currentPlatform->GetTransform();
    lastPlatformPos = platform.Position();
    lastPlatformRot = platform.Rotation();
    lastPlatformScale = platform.LocalScale();
}
