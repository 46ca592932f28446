#pragma once
// The painter of the game: draws the interface into an ImGui draw list (the ImGui layer's
// background list, under the developer console), turning the interface's y-up screen space
// into ImGui's y-down one. Fonts come from the ImGui layer, at the size asked for.
#include "engine/ui/UIPainter.h"

struct ImDrawList;

namespace engine {

class ImGuiPainter : public UIPainter {
public:
    ImGuiPainter(ImDrawList* list, float screenHeight) : list_(list), height_(screenHeight) {}

    void FillRect(const UIRect& rect, const Color& color, float radius) override;
    void FillConvex(const std::vector<Vector2>& points, const Color& color) override;
    void FillTriangles(const std::vector<Vector2>& points, const Color& color) override;
    void DrawImage(TextureHandle texture, const UIRect& rect, Vector2 uvMin, Vector2 uvMax,
                   const Color& color, float radius) override;
    void DrawImageTriangles(TextureHandle texture, const std::vector<Vector2>& points,
                            const std::vector<Vector2>& uvs, const Color& color) override;
    void DrawText(std::string_view text, Vector2 topLeft, float pixelSize, bool bold,
                  const Color& color) override;
    void PushClip(const UIRect& rect) override;
    void PopClip() override;

private:
    ImDrawList* list_;
    float height_;
};

}  // namespace engine
