#pragma once
// The home camera's second pose for tall screens. On a wide screen the skin popup's lists take
// the left and the preview stands on the right; on a tall one the lists take the bottom, so the
// camera moves over to the preview and looks down at it from above the lists.
#include "engine/core/Component.h"
#include "engine/core/Device.h"
#include "engine/math/Vector.h"

class HomeCameraRig : public engine::Component {
public:
    engine::Vector3 portraitPosition;
    engine::Vector3 portraitRotation;  // Euler degrees
    float portraitFieldOfView = 60;

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply(engine::ScreenOrientation orientation);

    engine::Vector3 landscapePosition;
    engine::Vector3 landscapeRotation;
    float landscapeFieldOfView = 60;
    bool applied = false;
    engine::ScreenOrientation current = engine::ScreenOrientation::LandscapeLeft;
};
