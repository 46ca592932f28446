#pragma once
// A scroll view: dragging moves `content` inside `viewport` (this object's rectangle when
// unset), on the allowed axes. Clamped keeps the content covering the viewport (content smaller
// than the viewport stays where its pivot puts it); after a release the content glides on and
// slows down (inertia). Give the viewport a RectMask2D to hide what lies outside it, and make
// the content a child of the viewport.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    UIEvent<Vector2> onValueChanged;  // the normalized position

    // 0..1 along each axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::Zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // The content's bounds in the viewport's space, from the current fields.
    bool Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    // How far the content must move to be inside the clamp.
    Vector2 ClampOffset() const;
    void MoveContent(Vector2 localDelta);

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
};

}  // namespace engine
