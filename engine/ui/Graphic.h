#pragma once
// Base of everything an interface element shows (images, texts): a colour, whether touches stop
// at it, and the runtime multipliers that controls apply on top of the authored colour (a
// button's tint, a toggle's checkmark fade). Drawing goes through a UIPainter.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIPainter;

// What the layout pass knows about the element a graphic draws for.
struct GraphicContext {
    UIRect rect;        // own space, canvas units
    Affine2D toScreen;  // own space to screen pixels
    float alpha = 1;    // canvas groups above, multiplied
    float time = 0;     // unscaled seconds, for blinking carets
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Set by controls at run time, multiplied into `color`; not authored.
    Color tint = Color::White();
    float fadeAlpha = 1;

    // The colour to draw with under canvas groups of alpha `groupAlpha`.
    Color DrawColor(float groupAlpha) const;
    // Component-wise product of two colours.
    static Color Multiply(const Color& a, const Color& b);

    void Awake() override;
    virtual void Draw(UIPainter& painter, const GraphicContext& context) const = 0;
};

}  // namespace engine
