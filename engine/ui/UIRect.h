#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. In a RectTransform's
// own space the minimum corner is the bottom-left (y up); on screen, pixels from the
// bottom-left of the window.
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UIRect() = default;
    constexpr UIRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr UIRect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so a point on the border of two neighbours hits both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static UIRect Intersect(const UIRect& a, const UIRect& b) {
        float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

constexpr bool operator==(const UIRect& a, const UIRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace engine
