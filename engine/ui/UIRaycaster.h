#pragma once
// Hit testing: which interface objects lie under a screen point, topmost first (the reverse
// of draw order, canvases of higher sorting order first). An object is hit when its Graphic is
// enabled and a raycast target, no canvas group above it stops raycasts, the point is inside
// its (turned, scaled) rectangle and inside the masks above it. Alpha does not matter: an
// invisible image still catches touches, as the full-screen drag area relies on.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/UILayout.h"

namespace engine {

class GameObject;

class UIRaycaster {
public:
    static bool Hits(const UIElement& element, Vector2 screen);
    static std::vector<GameObject*> RaycastAll(const std::vector<CanvasFrame>& frames, Vector2 screen);
    // The topmost hit, or null.
    static GameObject* Raycast(const std::vector<CanvasFrame>& frames, Vector2 screen);
};

}  // namespace engine
