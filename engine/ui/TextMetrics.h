#pragma once
// How wide text is. With the ImGui layer's fonts loaded, the real DejaVu advance widths; before
// (headless without fonts) an even estimate, so layouts still wrap in a predictable way.
#include <functional>
#include <string_view>

namespace engine {

using TextMeasure = std::function<float(std::string_view text, float pixelSize, bool bold)>;

class TextMetrics {
public:
    static float Width(std::string_view text, float pixelSize, bool bold);
    // Distance between baselines of single-spaced lines.
    static float LineHeight(float pixelSize);
    // Width() as a function object.
    static TextMeasure Measure();
    // The estimate used without fonts: this share of the pixel size per character.
    static constexpr float ESTIMATED_ADVANCE = 0.55f;
};

}  // namespace engine
