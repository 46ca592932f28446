/*
 * Combines the authored colour with the run-time tint and the two fades for drawing, and ensures a
 * RectTransform on the object at Awake.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = Multiply(color, tint);
    c.a = std::clamp(c.a * fadeAlpha * groupAlpha, 0.0f, 1.0f);
    return c;
}

void Graphic::Awake() {
    RectTransform::Ensure(GetGameObject());
}

}  // namespace engine
