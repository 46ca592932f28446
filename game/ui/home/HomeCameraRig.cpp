/*
 * Switches the camera between its authored landscape pose and the portrait pose whenever the
 * device orientation changes.
 */
#include "game/ui/home/HomeCameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void HomeCameraRig::Awake() {
    // The authored pose must be saved before Apply, which may overwrite it with the portrait one.
    landscapePosition = GetTransform().LocalPosition();
    landscapeRotation = GetTransform().LocalEulerAngles();
    if (auto* camera = GetComponent<engine::Camera>()) landscapeFieldOfView = camera->fieldOfView;
    Apply(engine::Device::Orientation());
}

void HomeCameraRig::LateUpdate() {
    engine::ScreenOrientation now = engine::Device::Orientation();
    if (!applied || now != current) Apply(now);
}

void HomeCameraRig::Apply(engine::ScreenOrientation orientation) {
    // Every orientation other than Portrait uses the landscape pose, so turning between two such
    // orientations changes nothing visible.
    bool tall = orientation == engine::ScreenOrientation::Portrait;
    GetTransform().SetLocalPosition(tall ? portraitPosition : landscapePosition);
    GetTransform().SetLocalEulerAngles(tall ? portraitRotation : landscapeRotation);
    if (auto* camera = GetComponent<engine::Camera>())
        camera->fieldOfView = tall ? portraitFieldOfView : landscapeFieldOfView;
    current = orientation;
    applied = true;
}
