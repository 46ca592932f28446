#pragma once
// What the colour-block level shows on the HUD each cycle: the safe colour with the seconds
// left, and the symbol the safe cubes carry, so the colour can be told apart without seeing
// it. The HUD implements it; the level finds it among the loaded scenes' components.
#include <string>

#include "engine/math/Color.h"

class IColorBlockHud {
public:
    virtual ~IColorBlockHud() = default;
    // Shows the swatch in `colour` and counts `remainTime` seconds down.
    virtual void SetCorrectColor(const engine::Color& colour, float remainTime) = 0;
    // The picture (content/textures name) of the safe cubes' symbol; empty shows none.
    virtual void SetCorrectSymbol(const std::string& sprite) = 0;
};
