#pragma once
// The rectangle of an interface element, placed against its parent's rectangle:
//   anchorMin/anchorMax  fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right);
//                        equal anchors pin a point, different ones stretch with the parent
//   sizeDelta            size added to the anchors' span (canvas units)
//   pivot                the point of the rectangle (fractions of it) that the position places,
//                        and around which it rotates and scales
//   anchoredPosition     the pivot's offset from the anchors' reference point (canvas units)
// Scale, rotation and sibling order are the game object's Transform, so tweens of the local
// position, scale and rotation move interface elements as they move anything else. The local
// position and anchoredPosition are two views of one place: the layout pass keeps them in step
// (whichever was changed since the last pass wins; anchoredPosition when both were).
//
// Screen-space canvases put their world space on the screen: a transform's world position is a
// screen pixel (origin bottom-left, y up).
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // canvas units
    Vector2 sizeDelta{100, 100};     // canvas units

    // The object's RectTransform, added when it has none.
    static RectTransform& Ensure(GameObject& object);

    // --- results of the last layout pass ---
    // The rectangle in its own space, relative to the pivot (canvas units).
    const UIRect& Rect() const { return rect_; }
    // Own space to screen pixels.
    const Affine2D& LocalToScreen() const { return toScreen_; }
    // Screen corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The smallest screen rectangle holding the corners.
    UIRect ScreenRect() const;
    // A screen point in own space; false when the element is squashed flat (scale 0).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // --- the placement maths, for any parent rectangle (given in the parent's own space) ---
    Vector2 SizeIn(const UIRect& parentRect) const;
    // The point of the parent's rectangle that anchoredPosition is measured from.
    Vector2 AnchorReference(const UIRect& parentRect) const;
    // The pivot's place in the parent's space: AnchorReference + anchoredPosition.
    Vector2 PivotPositionIn(const UIRect& parentRect) const {
        return AnchorReference(parentRect) + anchoredPosition;
    }

    // --- the Transform's share ---
    Vector2 LocalScale() const;
    void SetLocalScale(Vector2 scale);
    float LocalRotation() const;  // degrees about the screen's normal
    void SetLocalRotation(float degrees);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Places this element against `parentRect` and brings the Transform's local position in
    // step. The layout pass calls it; `toScreen` is the element's full map to the screen.
    void ApplyLayout(const UIRect& parentRect);
    void SetScreenMap(const Affine2D& toScreen) { toScreen_ = toScreen; }
    // Used by a root canvas, which sizes itself to the screen.
    void SetDrivenRect(const UIRect& rect) { rect_ = rect; }

private:
    UIRect rect_{-50, -50, 100, 100};
    Affine2D toScreen_;
    bool synced_ = false;
    Vector2 syncedLocal_;
    Vector2 syncedAnchored_;
};

}  // namespace engine
