/*
 * Turns the interface's drawing calls into ImGui draw list commands. Each point passes through the
 * same flip, height_ minus y, on its way into the list. Plain shapes and text use ImGui's own
 * calls, while triangle lists are written vertex by vertex through one helper. Commands land in
 * call order, so later ones cover earlier ones, and a pushed clip holds until its matching pop.
 */
#include "engine/ui/internal/ImGuiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/internal/ImGuiLayer.h"

namespace engine {
namespace {

ImU32 Col(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui carries a texture as a pointer-sized id; the GL back end reads the texture name from it.
ImTextureID Id(TextureHandle texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.BackendId()));
}

// Writes triangles straight into the list: shared edges get no anti-aliased seams.
void Triangles(ImDrawList* list, const std::vector<ImVec2>& pts, const std::vector<ImVec2>& uvs, ImU32 col) {
    // Rounds down to whole triangles: 7 points give 6 vertices, and the last point is dropped.
    int n = static_cast<int>(pts.size() / 3 * 3);
    if (n == 0) return;
    // Reserves exactly as many indices and vertices as the loop writes; the two have to stay
    // equal.
    list->PrimReserve(n, n);
    for (int i = 0; i < n; ++i) {
        // The index goes first because PrimWriteVtx advances _VtxCurrentIdx; after it, the index
        // would point one vertex too far.
        list->PrimWriteIdx(static_cast<ImDrawIdx>(list->_VtxCurrentIdx));
        list->PrimWriteVtx(pts[i], uvs[i], col);
    }
}

}  // namespace

void ImGuiPainter::FillRect(const UIRect& r, const Color& color, float radius) {
    // The flip swaps the edges, so YMax gives the top corner: with height 600, a rectangle from y
    // 100 to 150 spans 450 to 500 in ImGui.
    list_->AddRectFilled(ImVec2(r.XMin(), height_ - r.YMax()), ImVec2(r.XMax(), height_ - r.YMin()),
                         Col(color), radius);
}

void ImGuiPainter::FillConvex(const std::vector<Vector2>& points, const Color& color) {
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points) pts.emplace_back(p.x, height_ - p.y);
    // ImGui's anti-aliasing wants the points clockwise as seen on screen.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const ImVec2& a = pts[i];
        const ImVec2& b = pts[(i + 1) % pts.size()];
        // Twice the signed area. With y down, a positive sum means clockwise on screen: (0,0),
        // (10,0), (10,10) gives 100 and keeps its order.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    list_->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), Col(color));
}

void ImGuiPainter::FillTriangles(const std::vector<Vector2>& points, const Color& color) {
    std::vector<ImVec2> pts, uvs;
    // Every vertex samples the font atlas's white pixel, so the texture leaves the colour
    // unchanged.
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    for (const Vector2& p : points) {
        pts.emplace_back(p.x, height_ - p.y);
        uvs.push_back(white);
    }
    Triangles(list_, pts, uvs, Col(color));
}

void ImGuiPainter::DrawImage(TextureHandle texture, const UIRect& r, Vector2 uvMin, Vector2 uvMax,
                             const Color& color, float radius) {
    ImVec2 a(r.XMin(), height_ - r.YMax()), b(r.XMax(), height_ - r.YMin());
    if (radius > 0) {
        list_->AddImageRounded(Id(texture), a, b, ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y),
                               Col(color), radius);
    } else {
        list_->AddImage(Id(texture), a, b, ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y), Col(color));
    }
}

void ImGuiPainter::DrawImageTriangles(TextureHandle texture, const std::vector<Vector2>& points,
                                      const std::vector<Vector2>& uvs, const Color& color) {
    std::vector<ImVec2> pts, tex;
    // Stops at the shorter list, since Triangles reads a uv for each point.
    for (size_t i = 0; i < points.size() && i < uvs.size(); ++i) {
        pts.emplace_back(points[i].x, height_ - points[i].y);
        tex.emplace_back(uvs[i].x, uvs[i].y);
    }
    // Raw vertices take the list's current texture, so it is set around them and then restored for
    // later shapes.
    list_->PushTextureID(Id(texture));
    Triangles(list_, pts, tex, Col(color));
    list_->PopTextureID();
}

void ImGuiPainter::DrawText(std::string_view text, Vector2 topLeft, float pixelSize, bool bold,
                            const Color& color) {
    ImFont* font = ImGuiLayer::Font(pixelSize, bold);
    if (!font || text.empty()) return;
    // Whole pixels keep the glyphs crisp.
    list_->AddText(font, pixelSize, ImVec2(std::round(topLeft.x), std::round(height_ - topLeft.y)),
                   Col(color), text.data(), text.data() + text.size());
}

void ImGuiPainter::PushClip(const UIRect& r) {
    // The final true intersects with the clip already in force, so a nested clip can only narrow
    // the visible area.
    list_->PushClipRect(ImVec2(r.XMin(), height_ - r.YMax()), ImVec2(r.XMax(), height_ - r.YMin()), true);
}

void ImGuiPainter::PopClip() {
    list_->PopClipRect();
}

}  // namespace engine
