#pragma once
// What a DragArea tells about drags on it: the camera turns with these. `delta` is the
// movement since the last event in screen pixels, y up; the drag events of one gesture add up
// to its whole movement.
namespace engine {

class PointerEventData;

class IDragListener {
public:
    virtual ~IDragListener() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
