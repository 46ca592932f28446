#pragma once
// A label: a string drawn with the DejaVu font at fontSize canvas units (so it grows with the
// canvas scale), aligned in its rectangle, wrapped at the rectangle's width, with rich-text
// <b> and <color=#RRGGBB> markup. Rotation is not applied to text; scale is.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;
    float fontSize = 28;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;    // false: lines run past the rectangle's width
    float lineSpacing = 1;   // multiple of the font size
    float outlineWidth = 0;  // canvas units; 0 draws no outline
    // A line wider than the rectangle is drawn smaller until it fits (down to half the size),
    // for values that grow, like money; the size as set is the largest.
    bool shrinkToFit = false;
    Color outlineColor = Color::Black();

    // Every label's size is multiplied by this (a reading-size setting); 1 draws fontSize as set.
    // Read at each draw and measure, so a change shows on the next frame.
    static void SetGlobalScale(float scale);
    static float GlobalScale() { return globalScale; }

    // Set by a text field that has the focus: a blinking caret after the text. Not authored.
    bool showCaret = false;

    // The size the text needs on one line per paragraph (canvas units).
    Vector2 PreferredSize() const;
    // The lines as they are drawn in a rectangle `width` pixels wide, at `pixelSize`.
    std::vector<TextLine> LayoutLines(float pixelSize, float width) const;

    void Draw(UIPainter& painter, const GraphicContext& context) const override;

private:
    static inline float globalScale = 1;
};

}  // namespace engine
