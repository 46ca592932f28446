/*
 * Turns a screen size into pixels per canvas unit, falling back to 1 when a setting or size is
 * unusable.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ComputeScale(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // Written as !(x > 0) so that NaN is refused along with zero and negatives.
        if (!(scaleFactor > 0)) {
            Log::Warning("CanvasScaler scale factor must be positive; using 1");
            return 1;
        }
        return scaleFactor;
    }
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        Log::Warning("CanvasScaler reference resolution must be positive; using scale 1");
        return 1;
    }
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return 1;  // no screen yet
    // At 3840x1080 against 1920x1080 the logs are 1 and 0; match 0.5 blends them to 0.5, and 2^0.5
    // is about 1.41.
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float blended = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(blended);
}

}  // namespace engine
