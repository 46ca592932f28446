#pragma once
// Anything on an object whose colour a tween can drive: a renderer's per-object colour, an
// interface image, the game's instance colour. TweenAnimation fades and colours through the
// first component on its object that implements this.
#include "engine/math/Color.h"

namespace engine {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace engine
