#pragma once
// A camera the player turns by dragging on the screen. CameraDragHandler finds the component
// on the main camera that implements it and hands it the drags of its screen area.
namespace engine {
class PointerEventData;
}

class IDraggableCamera {
public:
    virtual ~IDraggableCamera() = default;
    // `eventData.delta` is the pointer's movement since the last event, screen pixels, y up.
    virtual void OnBeginDrag(const engine::PointerEventData& eventData) = 0;
    virtual void OnDrag(const engine::PointerEventData& eventData) = 0;
    virtual void OnEndDrag(const engine::PointerEventData& eventData) = 0;
};
