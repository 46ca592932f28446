#pragma once
// Where the interface draws: a few primitives in screen pixels (origin bottom-left, y up). The
// game draws into the UI layer's draw lists (ui/internal/ImGuiPainter); tests record the calls.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/TextureHandle.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIPainter {
public:
    virtual ~UIPainter() = default;

    // An axis-aligned rectangle, corners rounded by `radius` pixels.
    virtual void FillRect(const UIRect& rect, const Color& color, float radius) = 0;
    // A convex polygon (any winding).
    virtual void FillConvex(const std::vector<Vector2>& points, const Color& color) = 0;
    // Triangles, three points each (shapes that are not convex, such as a radial fill).
    virtual void FillTriangles(const std::vector<Vector2>& points, const Color& color) = 0;
    // A texture on an axis-aligned rectangle; uvMin is the texture point at the top-left.
    virtual void DrawImage(TextureHandle texture, const UIRect& rect, Vector2 uvMin, Vector2 uvMax,
                           const Color& color, float radius) = 0;
    // A texture on triangles, a texture point per corner.
    virtual void DrawImageTriangles(TextureHandle texture, const std::vector<Vector2>& points,
                                    const std::vector<Vector2>& uvs, const Color& color) = 0;
    // A line of text whose top-left corner is at `topLeft`.
    virtual void DrawText(std::string_view text, Vector2 topLeft, float pixelSize, bool bold,
                          const Color& color) = 0;
    // Clips what follows to the rectangle (within any clip already pushed) until PopClip.
    virtual void PushClip(const UIRect& rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace engine
