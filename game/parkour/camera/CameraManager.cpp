// Sections: operations | dragging | follow | fading the character | reset button | internals.
#include "game/parkour/camera/CameraManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/parkour/motor/CharacterMotor.h"

using engine::Quaternion;
using engine::Vector3;

// ---- operations ----------------------------------------------------------------------------

float CameraManager::HeadingOf(const engine::Transform& transform) {
    Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

void CameraManager::SetTarget(CharacterMotor* newTarget) {
    if (target && target.get() != newTarget) ApplyFade(1);
    target = newTarget;
    draggedYaw = 0;
    lastHit = false;
    needSmoothMove = false;
    if (!newTarget) return;
    ReserveFade();
    const engine::Transform& t = newTarget->GetTransform();
    GetTransform().SetPosition(t.Position() + Vector3(0, yOffset, zOffset));
    yaw = HeadingOf(t);
}

void CameraManager::DoReset(float duration) {
    if (!target || celebrating) return;
    KillResetTweens();
    isResetting = true;
    draggedYaw = 0;
    yaw = HeadingOf(target->GetTransform());
    pitch = START_PITCH;
    Quaternion orbit = Orbit();
    // The reset ends where the follow step takes over, so the hand-over does not jump.
    Vector3 end = OrbitPosition(orbit);
    resetMove = engine::Tweens::Move(GetTransform(), end, duration);
    resetRotate = engine::Tweens::RotateQuaternion(GetTransform(), orbit, duration);
    // Any end of the turn ends the reset: a tween killed from outside must not freeze the camera.
    resetRotate->OnKill([this] { isResetting = false; });
    needSmoothMove = false;
    lastHit = false;
}

// ---- dragging ------------------------------------------------------------------------------

void CameraManager::OnBeginDrag(const engine::PointerEventData&) {
    isDragging = true;
}

void CameraManager::OnDrag(const engine::PointerEventData& eventData) {
    if (!isDragging || celebrating) return;
    yaw += eventData.delta.x * sensitivity;
    draggedYaw += eventData.delta.x * sensitivity;
    pitch = engine::Mathf::Clamp(pitch - eventData.delta.y * sensitivity, -verticalClamp, verticalClamp);
}

void CameraManager::OnEndDrag(const engine::PointerEventData&) {
    isDragging = false;
}

// ---- follow --------------------------------------------------------------------------------

void CameraManager::Celebrate() {
    if (!target) return;
    KillResetTweens();
    celebrating = true;
    lock = false;
    celebrateStart = engine::Time::GetTime();
    celebrateFromYaw = yaw;
    celebrateFromPitch = pitch;
    // Facing the character: its heading turned half round, by the shorter way from here.
    float front = HeadingOf(target->GetTransform()) + 180;
    celebrateToYaw = yaw + engine::Mathf::DeltaAngle(yaw, front);
    ShowResetButton(false);
}

void CameraManager::StepCelebration() {
    float t = engine::Mathf::Clamp01((engine::Time::GetTime() - celebrateStart) / CELEBRATE_TIME);
    float k = engine::Mathf::SmoothStep(0, 1, t);
    yaw = engine::Mathf::LerpUnclamped(celebrateFromYaw, celebrateToYaw, k);
    pitch = engine::Mathf::LerpUnclamped(celebrateFromPitch, CELEBRATE_PITCH, k);
    orbitDistanceFactor = engine::Mathf::LerpUnclamped(1.0f, CELEBRATE_DISTANCE, k);
}

void CameraManager::LateUpdate() {
    if (isResetting || !target || lock) return;
    if (celebrating) StepCelebration();
    float s = target->Scale();
    Quaternion orbit = Orbit();
    Vector3 pivot;
    Vector3 wanted = OrbitPosition(orbit, &pivot);

    // Walls between the character and the camera pull it in.
    float reach = std::fabs(zOffset * s * orbitDistanceFactor);
    Vector3 toCamera = wanted - pivot;
    bool hitNow = false;
    if (reach > 0 && toCamera.SqrMagnitude() > 0) {
        Vector3 dir = toCamera.Normalized();
        engine::RaycastHit hit;
        float radius = collisionRadius * s;
        bool any = radius > 0
                       ? engine::Physics::SphereCast(pivot, radius, dir, hit, reach, target->groundLayers,
                                                     engine::QueryTriggerInteraction::Ignore)
                       : engine::Physics::Raycast(pivot, dir, hit, reach, target->groundLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
        if (any) {
            // The centre of the swept lens where it touched, which for a ray is the hit point.
            wanted = pivot + dir * hit.distance;
            hitNow = true;
        }
    }
    if (hitNow) {
        lastHit = true;
        needSmoothMove = true;
    } else {
        if (lastHit) needSmoothMove = true;
        lastHit = false;
    }

    Vector3 current = GetTransform().Position();
    // Pulled in by a wall the camera comes in front of it at once; it never waits behind it.
    bool pullIn = hitNow && (current - pivot).SqrMagnitude() > (wanted - pivot).SqrMagnitude();
    if (needSmoothMove && !pullIn) {
        float step = followSpeed * engine::Time::DeltaTime() * s;
        Vector3 toWanted = wanted - current;
        if (toWanted.SqrMagnitude() > step * step) {
            wanted = current + toWanted.Normalized() * step;
        } else {
            needSmoothMove = false;
        }
    }
    GetTransform().SetPositionAndRotation(wanted, orbit);
    if (celebrating) {
        // The winner shows whole, whatever the swing passes (the finish arch's posts).
        ApplyFade(1);
        return;
    }
    FadeTarget((wanted - pivot).Magnitude(), s);
    ShowResetButton(pitch < RESET_HINT_MIN_PITCH || pitch > RESET_HINT_MAX_PITCH ||
                    std::fabs(draggedYaw) > RESET_HINT_YAW);
}

void CameraManager::OnDestroy() {
    KillResetTweens();
    ApplyFade(1);
}

// ---- fading the character ------------------------------------------------------------------

void CameraManager::FadeTarget(float cameraDistance, float scale) {
    float near = fadeOutDistance * scale, far = std::max(minDistance * scale, near + 0.01f);
    float t = engine::Mathf::Clamp01((cameraDistance - near) / (far - near));
    ApplyFade(engine::Mathf::LerpUnclamped(FADED_CHARACTER, 1.0f, engine::Mathf::SmoothStep(0, 1, t)));
}

namespace {
int FadeId() {
    static const int FADE_ID = engine::Shader::PropertyToID(engine::PROPERTY_FADE);
    return FADE_ID;
}
}  // namespace

void CameraManager::ReserveFade() {
    // Room for the fade in every part's block now, as the level starts, so the first fade in play
    // does not grow them.
    fadeRenderers.clear();
    target->GetGameObject().GetComponentsInChildren(fadeRenderers, true);
    for (engine::MeshRenderer* r : fadeRenderers) {
        if (!r->PropertyBlock().HasFloat(FadeId())) r->EditPropertyBlock().Reserve(0, 1);
    }
}

void CameraManager::ApplyFade(float fade) {
    if (!target) return;
    // Only changes are written: the parts keep their own colours in the same property blocks.
    if (std::fabs(fade - characterFade) < 0.005f && (fade < 1 || characterFade == 1)) return;
    characterFade = fade;
    const int FADE_ID = FadeId();
    // The parts are looked up each time (a skin may change them), into a list kept for its
    // capacity; each block is changed in place, not copied out and back.
    fadeRenderers.clear();
    target->GetGameObject().GetComponentsInChildren(fadeRenderers, true);
    for (engine::MeshRenderer* r : fadeRenderers) r->SetPropertyFloat(FADE_ID, fade);
}

// ---- reset button --------------------------------------------------------------------------

void CameraManager::ShowResetButton(bool shown) {
    if (shown == resetButtonShown) return;
    resetButtonShown = shown;
    if (onResetButtonShown) onResetButtonShown(shown);
}

// ---- internals -----------------------------------------------------------------------------

Quaternion CameraManager::Orbit() const {
    return Quaternion::Euler(pitch, yaw, 0);
}

Vector3 CameraManager::OrbitPosition(const Quaternion& orbit, Vector3* pivotOut) const {
    float s = target->Scale();
    Vector3 pivot = target->GetTransform().Position() + Vector3(0, yOffset * s, 0);
    if (pivotOut) *pivotOut = pivot;
    return pivot + orbit * Vector3(0, 0, zOffset * s * orbitDistanceFactor);
}

void CameraManager::KillResetTweens() {
    if (resetMove) resetMove->Kill();
    if (resetRotate) resetRotate->Kill();
    resetMove.reset();
    resetRotate.reset();
    isResetting = false;
}
