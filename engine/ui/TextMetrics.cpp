/*
 * Measures text with the loaded font when there is one, and otherwise by counting characters, so a
 * caller gets a width either way.
 */
#include "engine/ui/TextMetrics.h"

#include <imgui.h>

#include <cfloat>

#include "engine/render/internal/ImGuiLayer.h"
#include "engine/ui/Utf8.h"

namespace engine {

float TextMetrics::Width(std::string_view text, float pixelSize, bool bold) {
    if (text.empty() || pixelSize <= 0) return 0;
    if (ImGuiLayer::IsInitialized()) {
        if (ImFont* font = ImGuiLayer::Font(pixelSize, bold)) {
            return font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        }
    }
    // Counts characters, not bytes: four at 20 pixels give 4 * 20 * 0.55 = 44.
    return static_cast<float>(utf8::CountChars(text)) * pixelSize * ESTIMATED_ADVANCE;
}

float TextMetrics::LineHeight(float pixelSize) {
    return pixelSize;
}

TextMeasure TextMetrics::Measure() {
    return &TextMetrics::Width;
}

}  // namespace engine
