/*
 * Places text labels on the screen and paints them through ImGui. Enabled labels sit in a
 * registry; DrawAll asks each for its placement, keeps the visible ones and draws them from far to
 * near. Drawing parses the markup into coloured runs, splits these into lines, measures them and
 * then adds the text.
 */
#include "engine/render/WorldLabel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RichText.h"
#include "engine/render/internal/ImGuiLayer.h"

namespace engine {
namespace {

constexpr float METRES_PER_FONT_SIZE = 0.1f;

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. Clamping keeps a channel from spilling
// into its neighbour.
ImU32 ToImColor(const Color& c) {
    auto b = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// A run as the label draws it: the markup's colour, or the label's own, faded with the label.
struct StyledRun {
    std::string text;
    Color color;
    bool bold = false;
};

struct Line {
    std::vector<StyledRun> runs;
    float width = 0;
};

std::vector<StyledRun> StyledRuns(const WorldLabel& label, float alpha) {
    std::vector<StyledRun> out;
    for (const RichRun& run : RichText::Parse(label.text)) {
        Color c = run.color.value_or(label.color);
        // The label's own colour brings its alpha along; a markup colour has to be given it, so
        // both kinds of run fade alike.
        if (run.color) c.a *= label.color.a;
        c.a *= alpha;
        out.push_back({run.text, c, run.bold || label.bold});
    }
    return out;
}

std::vector<Line> SplitLines(const std::vector<StyledRun>& runs) {
    std::vector<Line> lines(1);
    for (const StyledRun& run : runs) {
        size_t start = 0;
        // With <= a final newline gets one more pass, which adds nothing and leaves an empty last
        // line that still counts toward the height.
        while (start <= run.text.size()) {
            size_t nl = run.text.find('\n', start);
            std::string piece =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.empty()) lines.back().runs.push_back({piece, run.color, run.bold});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

// Widths are summed first, as a line can only be centred once its width is known. The block is
// centred vertically too: two 20-pixel lines at y 360 on a 720-pixel screen start at 720 - 360 -
// 20 = 340.
void DrawLabel(ImDrawList* list, const WorldLabel& label, const WorldLabel::Placement& at, int screenHeight) {
    float size = at.pixelSize;
    std::vector<Line> lines = SplitLines(StyledRuns(label, at.alpha));
    for (Line& line : lines) {
        for (const StyledRun& run : line.runs) {
            ImFont* font = ImGuiLayer::Font(size, run.bold);
            if (font) line.width += font->CalcTextSizeA(size, FLT_MAX, 0, run.text.c_str()).x;
        }
    }
    // Draw lists count y down from the top of the screen.
    float top =
        static_cast<float>(screenHeight) - at.screen.y - size * static_cast<float>(lines.size()) * 0.5f;
    // A sixteenth of the line height, 2 pixels at 32, but at least 1.
    float rim = std::max(1.0f, size / 16.0f);
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = at.screen.x - lines[i].width * 0.5f;
        float y = top + size * static_cast<float>(i);
        for (const StyledRun& run : lines[i].runs) {
            ImFont* font = ImGuiLayer::Font(size, run.bold);
            if (!font) continue;
            const char* s = run.text.c_str();
            if (label.outline) {
                Color oc = label.outlineColor;
                // The rim fades with its run, or a dark shape would remain where the text has
                // gone.
                oc.a *= run.color.a;
                ImU32 rimColor = ToImColor(oc);
                // Eight copies 45 degrees apart, added before the text so that it lies over them.
                for (int k = 0; k < 8; ++k) {
                    float a = static_cast<float>(k) * Mathf::PI / 4.0f;
                    list->AddText(font, size, ImVec2(x + std::cos(a) * rim, y + std::sin(a) * rim), rimColor,
                                  s);
                }
            }
            list->AddText(font, size, ImVec2(x, y), ToImColor(run.color), s);
            x += font->CalcTextSizeA(size, FLT_MAX, 0, s).x;
        }
    }
}

}  // namespace

WorldLabel::Placement WorldLabel::ComputePlacement(const Camera& camera) const {
    Placement p;
    Vector3 world = GetTransform().Position();
    Vector3 screen = camera.WorldToScreenPoint(world);
    p.depth = screen.z;
    p.screen = {screen.x, screen.y};
    float distance = Vector3::Distance(world, camera.GetTransform().Position());
    if (text.empty() || screen.z <= camera.nearClipPlane || distance > maxDistance) return p;
    // Pixels per metre at that depth, from the vertical field of view.
    float pixelsPerMetre = static_cast<float>(camera.PixelHeight()) /
                           (2.0f * screen.z * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f));
    // With 720 pixels, a 60 degree view and a depth of 10, a metre is about 62 pixels and fontSize
    // 3 gives 18.7. The inner max keeps the range in order if maxPixelSize is below minPixelSize.
    p.pixelSize = Mathf::Clamp(fontSize * METRES_PER_FONT_SIZE * pixelsPerMetre, minPixelSize,
                               std::max(minPixelSize, maxPixelSize));
    // Off screen by more than a few lines: nothing of it could show.
    float margin = p.pixelSize * 4.0f;
    p.visible = screen.x > -margin && screen.x < camera.PixelWidth() + margin && screen.y > -margin &&
                screen.y < camera.PixelHeight() + margin;
    // With maxDistance 30 the band is 6 m: alpha is 1 up to 24 m, 0.5 at 27 and 0 at 30. The floor
    // avoids a division by zero.
    float band = std::max(maxDistance * FADE_BAND, 1e-3f);
    p.alpha = Mathf::Clamp01((maxDistance - distance) / band);
    if (p.alpha <= 0) p.visible = false;
    // Last, as it is the dearest test: only labels that would show ask the scene.
    if (p.visible && depthTest && occluder && occluder(camera.GetTransform().Position(), world))
        p.visible = false;
    return p;
}

void WorldLabel::DrawAll(const Camera& camera) {
    ImDrawList* list = ImGuiLayer::BackgroundDrawList();
    if (!list) return;
    std::vector<std::pair<const WorldLabel*, Placement>> shown;
    for (const WorldLabel* label : RenderRegistry<WorldLabel>::All()) {
        Placement p = label->ComputePlacement(camera);
        if (p.visible) shown.emplace_back(label, p);
    }
    // Later text covers earlier text, so near labels go last. The sort is stable: labels at equal
    // depth keep their registry order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.second.depth > b.second.depth; });
    for (const auto& [label, p] : shown) DrawLabel(list, *label, p, camera.PixelHeight());
}

// Must stay paired with the Remove in OnDisable, as DrawAll follows the registry's plain pointers.
void WorldLabel::OnEnable() {
    RenderRegistry<WorldLabel>::Add(this);
}
void WorldLabel::OnDisable() {
    RenderRegistry<WorldLabel>::Remove(this);
}

}  // namespace engine
