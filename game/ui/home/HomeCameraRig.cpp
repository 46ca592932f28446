#include "game/ui/home/HomeCameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void HomeCameraRig::Awake() {
    landscapePosition = transform().localPosition();
    landscapeRotation = transform().localEulerAngles();
    if (auto* camera = GetComponent<engine::Camera>()) landscapeFieldOfView = camera->fieldOfView;
    Apply(engine::Device::Orientation());
}

void HomeCameraRig::LateUpdate() {
    engine::ScreenOrientation now = engine::Device::Orientation();
    if (!applied || now != current) Apply(now);
}

void HomeCameraRig::Apply(engine::ScreenOrientation orientation) {
    bool tall = orientation == engine::ScreenOrientation::Portrait;
    transform().SetLocalPosition(tall ? portraitPosition : landscapePosition);
    transform().SetLocalEulerAngles(tall ? portraitRotation : landscapeRotation);
    if (auto* camera = GetComponent<engine::Camera>())
        camera->fieldOfView = tall ? portraitFieldOfView : landscapeFieldOfView;
    current = orientation;
    applied = true;
}
