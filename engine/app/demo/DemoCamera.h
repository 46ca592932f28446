#pragma once
// The demo's follow camera: it orbits its target when the screen is dragged (or the
// controller's right stick pushed) and looks at it from behind and above.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IDragListener.h"

namespace engine {

class DragArea;

class DemoCamera : public Component, public IDragListener {
public:
    Ref<GameObject> target;
    Ref<DragArea> dragArea;
    float distance = 8.0f;          // m behind the target
    float height = 1.2f;            // m above the target's origin that the camera looks at
    float yaw = 0;                  // degrees around the target
    float pitch = 22.0f;            // degrees above the horizon
    float degreesPerPixel = 0.25f;  // drag sensitivity

    void Start() override;
    void LateUpdate() override;

    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData&) override {}
};

}  // namespace engine
