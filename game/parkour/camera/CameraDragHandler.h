#pragma once
// Sits on a full-screen interface area beside its DragArea (added when missing) and forwards the
// area's drags, unchanged, to the IDraggableCamera on the main camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IDragListener.h"

class IDraggableCamera;

class CameraDragHandler : public engine::Component, public engine::IDragListener {
public:
    // The camera the drags go to; null when the main camera has none.
    IDraggableCamera* Target() const;

    void Awake() override;
    void Start() override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

private:
    // Looks again when the camera it had is gone (or was not there yet when the scene started).
    IDraggableCamera* Resolve();

    IDraggableCamera* camera_ = nullptr;
    engine::Ref<engine::Component> cameraHost_;  // the component behind camera_, held weakly
};
