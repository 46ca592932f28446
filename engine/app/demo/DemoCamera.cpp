/*
 * Adds screen drags and stick input into one yaw and pitch, and places the camera from them in
 * LateUpdate. Pitch is clamped to -10 to 70 degrees on both paths, which keeps the view from
 * tipping over the top.
 */
#include "engine/app/demo/DemoCamera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void DemoCamera::Start() {
    if (dragArea) dragArea->SetListener(this);
}

void DemoCamera::OnDrag(const PointerEventData& eventData) {
    yaw += eventData.delta.x * degreesPerPixel;
    pitch = Mathf::Clamp(pitch - eventData.delta.y * degreesPerPixel, -10.0f, 70.0f);
}

void DemoCamera::LateUpdate() {
    Vector2 stickDrag = Input::CameraDrag();
    yaw += stickDrag.x * degreesPerPixel;
    pitch = Mathf::Clamp(pitch - stickDrag.y * degreesPerPixel, -10.0f, 70.0f);
    if (!target) return;
    Vector3 focus = target->GetTransform().Position() + Vector3::Up() * height;
    Quaternion orbit = Quaternion::Euler(pitch, yaw, 0);
    // With pitch 22 and distance 8 the camera sits about 3.0 m above the focus and 7.4 m behind
    // it.
    GetTransform().SetPosition(focus - orbit * Vector3::Forward() * distance);
    GetTransform().LookAt(focus);
}

}  // namespace engine
