/*
 * Forwards one drag gesture at a time to a listener, whether it comes from a pointer or the stick.
 * The gesture is held in dragging_ and pointerId_: a begin claims them, drags and ends with
 * another id are dropped, and End releases them. Update feeds stick movement through the same
 * begin, drag and end path under its own id.
 */
#include "engine/ui/DragArea.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IDragListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DragArea::SetListener(IDragListener* listener) {
    listener_ = listener;
    // The cast finds out whether the listener is also an engine Object; only then can its lifetime
    // be watched. Any other listener must be cleared with SetListener(nullptr) before it dies.
    auto* object = dynamic_cast<Object*>(listener);
    listenerIsObject_ = object != nullptr;
    listenerLife_ = Ref<Object>(object);
}

IDragListener* DragArea::Listener() const {
    if (listenerIsObject_ && !listenerLife_) return nullptr;
    return listener_;
}

void DragArea::OnBeginDrag(PointerEventData& eventData) {
    if (dragging_) return;
    dragging_ = true;
    pointerId_ = eventData.pointerId;
    if (IDragListener* l = Listener()) l->OnBeginDrag(eventData);
}

void DragArea::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId != pointerId_) return;
    if (IDragListener* l = Listener()) l->OnDrag(eventData);
}

void DragArea::OnEndDrag(PointerEventData& eventData) {
    if (dragging_ && eventData.pointerId == pointerId_) End(eventData);
}

void DragArea::End(const PointerEventData& eventData) {
    // Cleared before the call, so the listener already sees IsDragging() as false.
    dragging_ = false;
    if (IDragListener* l = Listener()) l->OnEndDrag(eventData);
}

void DragArea::Awake() {
    RectTransform::Ensure(GetGameObject());
    if (!GetComponent<Graphic>()) GetGameObject().AddComponent<Image>()->color = Color::Clear();
}

void DragArea::Update() {
    Vector2 d = Input::CameraDrag();
    bool stickDragging = dragging_ && pointerId_ == STICK_POINTER_ID;
    bool wants = acceptStick && d.SqrMagnitude() > 0 && CanvasGroup::AllowsInteraction(GetGameObject());
    if (wants && (!dragging_ || stickDragging)) {
        if (!stickDragging) {
            stick_ = PointerEventData{};
            stick_.pointerId = STICK_POINTER_ID;
        }
        stick_.delta = d;
        stick_.position = stick_.position + d;  // a made-up pointer that travels with the stick
        stick_.dragging = true;
        if (!stickDragging) OnBeginDrag(stick_);
        OnDrag(stick_);
    } else if (stickDragging && !wants) {
        stick_.delta = Vector2::Zero();
        stick_.dragging = false;
        End(stick_);
    }
}

void DragArea::OnDisable() {
    // Ends an open gesture with an event that has only the pointer id filled in, so the listener
    // is not left mid-drag.
    if (!dragging_) return;
    PointerEventData ended;
    ended.pointerId = pointerId_;
    End(ended);
}

}  // namespace engine
