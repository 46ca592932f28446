#pragma once
// A coloured rectangle or a sprite. Without a texture (headless, or no sprite) it draws its
// colour, with rounded corners when cornerRadius is set. A Filled image shows only part of
// itself: a bar growing from one edge (Horizontal, Vertical) or a pie swept around its centre
// (Radial360), by fillAmount.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
// Radial360: Bottom 0, Right 1, Top 2, Left 3.
inline constexpr int FILL_ORIGIN_LEFT = 0, FILL_ORIGIN_RIGHT = 1;
inline constexpr int FILL_ORIGIN_BOTTOM = 0, FILL_ORIGIN_TOP = 1;
inline constexpr int RADIAL_ORIGIN_BOTTOM = 0, RADIAL_ORIGIN_RIGHT = 1, RADIAL_ORIGIN_TOP = 2,
                     RADIAL_ORIGIN_LEFT = 3;

class Image : public Graphic {
public:
    Sprite sprite;
    float cornerRadius = 0;  // canvas units; square corners at 0
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Draw(UIPainter& painter, const GraphicContext& context) const override;

    // --- geometry, in the element's own space ---
    // The part of `rect` the image covers (preserveAspect shrinks it around the centre).
    UIRect ContentRect(const UIRect& rect) const;
    // The visible part of a Horizontal or Vertical fill.
    UIRect LinearFillRect(const UIRect& rect) const;
    // The outline of a radial fill as a fan: the centre, then points along the edge in sweep
    // order. Angles are measured in the rectangle's own proportions, so an eighth reaches a
    // corner whatever the rectangle's shape. Empty for nothing to draw.
    static std::vector<Vector2> RadialFan(const UIRect& rect, float amount, int origin, bool clockwise);
};

}  // namespace engine
