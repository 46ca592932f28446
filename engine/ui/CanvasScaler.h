#pragma once
// How big a canvas unit is on the screen. With ScaleWithScreenSize a layout authored for
// `referenceResolution` scales with the screen: by the width's ratio (match 0), the height's
// (match 1), or a blend between them on a log scale (0.5 keeps the area's ratio), so a phone
// and a tablet both show the whole layout.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                    // ConstantPixelSize: pixels per unit
    Vector2 referenceResolution{1920, 1080};  // ScaleWithScreenSize: the authored screen, pixels
    float matchWidthOrHeight = 0;             // 0 width .. 1 height

    // Pixels per canvas unit on a screen of this size (1 for unusable sizes, which are logged).
    float ComputeScale(Vector2 screenSize) const;
};

}  // namespace engine
