#pragma once
// The layout step: walks a canvas's active objects in draw order (parents before children,
// siblings in order), places every RectTransform against its parent's rectangle, and records
// for each object what drawing and hit testing need: its map to the screen, the canvas groups'
// alpha, interactable and raycast flags above it, and the clip of the masks above it. Drawing
// (UIDraw) and hit testing (UIRaycaster) read the frame; neither changes the layout.
//
// Each canvas keeps what its last pass read and produced per object: an object whose inputs
// (rectangle fields, transform, canvas groups, mask, activity, components, what its parent
// passed down) are unchanged keeps its element without being laid out again.
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

struct UIElement {
    Ref<GameObject> object;
    RectTransform* rect = nullptr;  // null for an object without one (it has no area)
    Graphic* graphic = nullptr;     // the first Graphic on the object, enabled or not
    Affine2D toScreen;
    float alpha = 1;             // canvas groups above, multiplied
    bool interactable = true;    // canvas groups above
    bool blocksRaycasts = true;  // canvas groups above
    std::optional<UIRect> clip;  // screen rectangle of the masks above (and its own)
    int depth = 0;               // levels below the canvas
};

struct CanvasFrame {
    Ref<Canvas> canvas;
    float scale = 1;  // pixels per canvas unit
    Vector2 screenSize;
    std::vector<UIElement> elements;  // draw order
};

class UILayout {
public:
    // Lays out one canvas for a screen of `screenSize` pixels. A root canvas covers the screen;
    // a nested one is laid out against its parent's last rectangle.
    static CanvasFrame LayoutCanvas(Canvas& canvas, Vector2 screenSize);
    // Every enabled root canvas, in draw order, for Device's screen size.
    static std::vector<CanvasFrame> LayoutAll();
    // The same into `frames`, whose storage is reused from pass to pass.
    static void LayoutAll(std::vector<CanvasFrame>& frames);
};

}  // namespace engine
