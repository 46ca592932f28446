#pragma once
// Breaks styled runs into lines no wider than a limit: at spaces, and inside a word only when
// the word alone is too wide. Explicit "\n" always breaks. Spaces where a line wraps are dropped;
// spaces that start a paragraph are kept.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RichText.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

struct TextSegment {
    std::string text;
    bool bold = false;
    std::optional<Color> color;
    float x = 0;      // pixels from the line's start
    float width = 0;  // pixels
};

struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0;  // pixels, trailing spaces excluded
};

class TextLayout {
public:
    // `maxWidth` <= 0: no wrapping. `boldAll` makes every run bold (a bold label).
    static std::vector<TextLine> Wrap(const std::vector<RichRun>& runs, float pixelSize, float maxWidth,
                                      const TextMeasure& measure, bool boldAll = false);
};

}  // namespace engine
