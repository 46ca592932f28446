/*
 * Lays out a label's string and paints it in screen pixels. Draw scales the font size to the
 * screen, finds the on-screen box, settles any shrinking, and only then wraps, because line breaks
 * depend on the final size. LayoutLines is the shared path to the parser and the wrapper, so
 * PreferredSize and Draw break text by the same rules. Screen y grows upwards here: lines are
 * placed by subtracting from the top.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RichText.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIPainter.h"

namespace engine {
namespace {

// Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so column
// 1 and row 2.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

constexpr float CARET_BLINK_SECONDS = 0.53f;
constexpr float MIN_SHRINK = 0.5f;  // smaller than half the set size is unreadable: it runs over instead

}  // namespace

std::vector<TextLine> Text::LayoutLines(float pixelSize, float width) const {
    return TextLayout::Wrap(RichText::Parse(text, richText), pixelSize, wordWrap ? width : 0,
                            TextMetrics::Measure(), bold);
}

void Text::SetGlobalScale(float scale) {
    // Kept to sizes that still fit a screen; a bad value reads as the plain size.
    globalScale = std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

Vector2 Text::PreferredSize() const {
    float size = fontSize * globalScale;
    // Width 0 turns wrapping off, so only line breaks in the text start new lines.
    auto lines = LayoutLines(size, 0);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    float h = static_cast<float>(lines.size()) * TextMetrics::LineHeight(size) * lineSpacing;
    return {w, h};
}

void Text::Draw(UIPainter& painter, const GraphicContext& ctx) const {
    Color base = DrawColor(ctx.alpha);
    // The caret shows for the first 0.53 s of each 1.06 s, and it alone is reason to draw an empty
    // label.
    bool caret = showCaret && std::fmod(ctx.time, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    if (base.a <= 0 || (text.empty() && !caret)) return;
    Vector2 scale = ctx.toScreen.AxisScale();
    float px = fontSize * globalScale * scale.y;
    if (px < 1) return;

    // The rectangle on screen; text stays upright, so a turned label uses its bounds.
    Vector2 c0 = ctx.toScreen.Apply(ctx.rect.Min()), c1 = ctx.toScreen.Apply(ctx.rect.Max());
    Vector2 c2 = ctx.toScreen.Apply({ctx.rect.XMin(), ctx.rect.YMax()}),
            c3 = ctx.toScreen.Apply({ctx.rect.XMax(), ctx.rect.YMin()});
    // All four corners are needed: after a rotation any of them can be the outermost.
    UIRect box = UIRect::MinMax({std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y})},
                                {std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})});

    const float boxWidth = ctx.rect.width * scale.x;
    float shrink = 1;
    if (shrinkToFit && boxWidth > 0) {
        float widest = 0;
        for (const TextLine& line : LayoutLines(px, 0)) widest = std::max(widest, line.width);
        // Measured without wrapping. A widest line of 300 in a box of 200 gives 0.67; one of 500
        // would need 0.4 and stops at 0.5.
        if (widest > boxWidth) shrink = std::max(MIN_SHRINK, boxWidth / widest);
        px *= shrink;
    }
    std::vector<TextLine> lines = LayoutLines(px, boxWidth);
    float lineH = TextMetrics::LineHeight(px) * lineSpacing;
    float total = static_cast<float>(lines.size()) * lineH;
    // The top of the first line. Three lines of 20 around a centre at 100 start at 130 and end at
    // 70.
    float top = Row(alignment) == 0   ? box.YMax()
                : Row(alignment) == 1 ? box.Center().y + total * 0.5f
                                      : box.YMin() + total;
    float outlinePx = std::max(0.0f, outlineWidth) * globalScale * scale.y * shrink;

    auto lineStart = [&](const TextLine& line) {
        // Uses each line's own width, so centred and right-aligned lines are placed one by one.
        int col = Column(alignment);
        return col == 0   ? box.XMin()
               : col == 1 ? box.Center().x - line.width * 0.5f
                          : box.XMax() - line.width;
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float lineTop = top - static_cast<float>(i) * lineH;
        float x0 = lineStart(line);
        for (const TextSegment& seg : line.segments) {
            Color col = base;
            if (seg.color) {
                // A markup colour takes the place of the label's colour but keeps the tint. Its
                // alpha is multiplied by the label's, so coloured words fade along with the rest:
                // 0.5 in a label at 0.4 draws at 0.2.
                col = Multiply(*seg.color, tint);
                col.a = std::clamp(seg.color->a * base.a, 0.0f, 1.0f);
            }
            Vector2 at{x0 + seg.x, lineTop};
            if (outlinePx > 0) {
                Color oc = outlineColor;
                oc.a *= col.a;
                // Eight shifted copies form the outline; they go first so that the text itself
                // lies on top.
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx == 0 && dy == 0) continue;
                        painter.DrawText(seg.text, at + Vector2(dx * outlinePx, dy * outlinePx), px, seg.bold,
                                         oc);
                    }
                }
            }
            painter.DrawText(seg.text, at, px, seg.bold, col);
        }
    }

    if (caret && !lines.empty()) {  // the layout always gives at least one (maybe empty) line
        const TextLine& last = lines.back();
        float x = lineStart(last) + last.width;
        float lineTop = top - static_cast<float>(lines.size() - 1) * lineH;
        // 8% of the text size, but at least one pixel so that the caret does not vanish in small
        // text.
        float w = std::max(1.0f, px * 0.08f);
        painter.FillRect(UIRect(x + w * 0.5f, lineTop - lineH, w, lineH), base, 0);
    }
}

}  // namespace engine
