/*
 * Orbits a camera around a character. Dragging changes yaw and pitch, and LateUpdate turns yaw
 * towards the walking direction, then derives position and rotation from both angles. SetTarget
 * must come first, since without a target nothing moves; Lock and a reset also hold the camera
 * still.
 */
#include "game/steal/SmCameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/steal/SmCharacterMotor.h"

using engine::Vector3;

void SmCameraManager::SetTarget(SmCharacterMotor* motor) {
    target = motor;
    if (!motor) return;
    const engine::Transform& t = motor->GetTransform();
    lastTargetPos = t.Position() - t.Forward() * 0.1f;
    GetTransform().SetPosition(t.Position() + Vector3(0, yOffset, zOffset));
    yaw = std::atan2(t.Forward().x, t.Forward().z) * engine::Mathf::Rad2Deg;
}

void SmCameraManager::OnDrag(engine::Vector2 delta) {
    if (!isDragging) return;
    yaw += delta.x * sensitivity;
    pitch = std::clamp(pitch - delta.y * sensitivity, -verticalClamp, verticalClamp);
}

void SmCameraManager::LateUpdate() {
    if (isResetting || !target || Lock) return;
    const Vector3 pivot = target->GetTransform().Position() + Vector3(0, yOffset, 0);
    // lastTargetPos moves on only past this threshold, about 0.03 units, so slow steps add up
    // until they give a usable heading.
    if ((pivot - lastTargetPos).SqrMagnitude() > 0.001f) {
        const Vector3 d = pivot - lastTargetPos;
        lastTargetPos = pivot;
        if (target->HasMoveInput()) {
            const float heading = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
            if (std::fabs(yaw - heading) > 5) {
                const float step = followAngleSpeed * engine::Time::DeltaTime();
                // Takes the short way round: from yaw 350 to heading 10 it gives 20, not -340. The
                // last step lands exactly on the heading instead of overshooting.
                const float diff = engine::Mathf::DeltaAngle(yaw, heading);
                yaw = std::fabs(diff) < step ? heading : yaw + (diff > 0 ? step : -step);
            }
        }
    }
    const engine::Quaternion r = engine::Quaternion::Euler(pitch, yaw, 0);
    Vector3 wanted = pivot + r * Vector3(0, 0, zOffset);
    engine::RaycastHit hit;
    const Vector3 dir = (wanted - pivot).Normalized();
    if (engine::Physics::Raycast(pivot, dir, hit, std::fabs(zOffset), groundLayers,
                                 engine::QueryTriggerInteraction::Ignore)) {
        wanted = hit.point;
    }
    GetTransform().SetPosition(wanted);
    GetTransform().SetRotation(r);
}
