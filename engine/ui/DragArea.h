#pragma once
// An area (usually the whole screen, behind the controls) whose drags go to a listener: the
// camera turns as the player drags on the screen. One gesture at a time: a second finger
// dragging at once is ignored. The controller's right stick drags it too (Input::CameraDrag),
// as a gesture of pointer STICK_POINTER_ID, when acceptStick is set and no finger drags.
// It needs a raycast target to be hit: without a Graphic it adds a clear Image.
// A listener that is a component or object is forgotten when it is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragListener;

class DragArea : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    bool acceptStick = true;

    void SetListener(IDragListener* listener);
    IDragListener* Listener() const;
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void End(const PointerEventData& eventData);

    IDragListener* listener_ = nullptr;
    Ref<Object> listenerLife_;  // set when the listener is an engine object
    bool listenerIsObject_ = false;
    bool dragging_ = false;
    int pointerId_ = 0;
    PointerEventData stick_;
};

}  // namespace engine
