/*
 * Turns an image's settings into painter calls, working in the element's own space (y up) and
 * mapping to screen pixels last. Draw first shrinks the rectangle to the sprite's aspect, then
 * picks one of three routes: a triangle fan for a partial radial fill, a plain rectangle when the
 * transform is axis-aligned, or an outline mapped point by point when it is not. Texture
 * coordinates are taken against the whole content rectangle, so a partial fill crops the picture
 * instead of squeezing it.
 */
#include "engine/ui/Image.h"

// Sections: geometry | drawing helpers | Draw

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- drawing helpers

UIRect MapAxisAligned(const Affine2D& m, const UIRect& r) {
    // Two opposite corners describe the result only while the sides stay parallel to the axes, so
    // callers check IsAxisAligned first.
    return UIRect::MinMax(m.Apply(r.Min()), m.Apply(r.Max()));
}

// Texture coordinates of a point of `full` (own space, y up; the texture's v runs downwards).
Vector2 UvAt(const Sprite& s, const UIRect& full, Vector2 p) {
    float u = full.width != 0 ? (p.x - full.x) / full.width : 0;
    float v = full.height != 0 ? (p.y - full.y) / full.height : 0;
    return {Mathf::LerpUnclamped(s.uvMin.x, s.uvMax.x, u), Mathf::LerpUnclamped(s.uvMax.y, s.uvMin.y, v)};
}

// A rounded rectangle as a convex outline (own space), a few points per corner.
std::vector<Vector2> RoundedOutline(const UIRect& r, float radius) {
    // Beyond half the shorter side the corner arcs would overlap: a 100 by 40 rectangle asked for
    // 30 gets 20.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius <= 0) return {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
    constexpr int STEPS = 6;
    const Vector2 centres[4] = {{r.XMin() + radius, r.YMin() + radius},
                                {r.XMin() + radius, r.YMax() - radius},
                                {r.XMax() - radius, r.YMax() - radius},
                                {r.XMax() - radius, r.YMin() + radius}};
    const float starts[4] = {180, 90, 0, 270};  // clockwise: bottom-left, top-left, top-right, bottom-right
    std::vector<Vector2> out;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= STEPS; ++i) {
            // Each start is the angle where its arc ends: bottom-left runs from 270 down to 180,
            // top-left from 180 to 90. That keeps all 28 points in one clockwise order.
            float deg = starts[c] + 90.0f - 90.0f * static_cast<float>(i) / STEPS;
            float rad = deg * Mathf::Deg2Rad;
            out.push_back(centres[c] + Vector2(std::cos(rad), std::sin(rad)) * radius);
        }
    }
    return out;
}

std::vector<Vector2> FanToTriangles(const std::vector<Vector2>& fan) {
    std::vector<Vector2> tris;
    // The rim is not closed here: a fan that goes all the way round must repeat its first rim
    // point at the end. Fewer than three points give no triangles.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        tris.push_back(fan[0]);
        tris.push_back(fan[i]);
        tris.push_back(fan[i + 1]);
    }
    return tris;
}

std::vector<Vector2> Mapped(const Affine2D& m, const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector2& p : points) out.push_back(m.Apply(p));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- geometry

void Image::SetNativeSize() {
    if (sprite.size.x <= 0 || sprite.size.y <= 0) return;
    RectTransform::Ensure(GetGameObject()).sizeDelta = sprite.size;
}

UIRect Image::ContentRect(const UIRect& rect) const {
    if (!preserveAspect || sprite.size.x <= 0 || sprite.size.y <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    float spriteAspect = sprite.size.x / sprite.size.y;
    float rectAspect = rect.width / rect.height;
    UIRect r = rect;
    // A 200 by 100 sprite in a 100 by 100 rectangle is the wider one, so it keeps the width, gets
    // height 50 and moves up 25 to stay centred.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

UIRect Image::LinearFillRect(const UIRect& rect) const {
    float f = Mathf::Clamp01(fillAmount);
    UIRect r = rect;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = rect.width * f;
        // Filling from the far side moves the origin too: 200 wide at 0.25 from the right gives
        // width 50 starting at 150.
        if (fillOrigin == FILL_ORIGIN_RIGHT) r.x = rect.XMax() - r.width;
    } else {
        r.height = rect.height * f;
        if (fillOrigin == FILL_ORIGIN_TOP) r.y = rect.YMax() - r.height;
    }
    return r;
}

std::vector<Vector2> Image::RadialFan(const UIRect& rect, float amount, int origin, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return {};
    static constexpr float START[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = START[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f;
    float dir = clockwise ? -1.0f : 1.0f;

    // Sweep positions (degrees from the start) of the points: start, corners passed, end.
    std::vector<float> marks{0};
    for (int k = 0; k < 4; ++k) {
        float corner = 45.0f + 90.0f * static_cast<float>(k);
        // Adding 720 keeps fmod's argument positive for either direction. From the top, clockwise
        // at 0.25, the sweep is 90 and only the 45 degree corner falls inside, giving marks 0, 45
        // and 90.
        float u = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (u > 0 && u < sweep) marks.push_back(u);
    }
    // The corners were visited in a fixed order, not from the start angle. The sweep can follow
    // the sort because every kept mark is below it.
    std::sort(marks.begin(), marks.end());
    marks.push_back(sweep);

    Vector2 c = rect.Center();
    Vector2 half = rect.size() * 0.5f;
    std::vector<Vector2> fan{c};
    for (float u : marks) {
        float rad = (start + dir * u) * Mathf::Deg2Rad;
        float cx = std::cos(rad), sy = std::sin(rad);
        // The larger of the two is at least about 0.7, so this never divides by zero. Angles are
        // measured on the square and then stretched by `half`, so 45 degrees meets the corner of a
        // rectangle of any shape.
        float t = 1.0f / std::max(std::fabs(cx), std::fabs(sy));  // to the edge of the unit square
        fan.push_back({c.x + cx * t * half.x, c.y + sy * t * half.y});
    }
    return fan;
}

// ---------------------------------------------------------------- Draw

void Image::Draw(UIPainter& painter, const GraphicContext& ctx) const {
    Color col = DrawColor(ctx.alpha);
    if (col.a <= 0) return;
    UIRect full = ContentRect(ctx.rect);
    if (full.width <= 0 || full.height <= 0) return;
    bool filled = type == ImageType::Filled;
    if (filled && fillAmount <= 0) return;
    const Affine2D& m = ctx.toScreen;
    Vector2 scale = m.AxisScale();
    // The painter takes the radius in pixels; under uneven scale the smaller axis decides.
    float radiusPx = std::max(0.0f, cornerRadius) * std::min(scale.x, scale.y);
    // A sprite set by name only (from content) draws the named picture when there is a GPU.
    TextureHandle tex = sprite.texture;
    if (!tex && !sprite.name.empty() && RenderSystem::HasGpu())
        tex = TextureLibrary::Load(sprite.name).texture;

    // A full radial fill falls through to the rectangle routes below, which also round the
    // corners; this fan ignores cornerRadius.
    if (filled && fillAmount < 1 && fillMethod == FillMethod::Radial360) {
        std::vector<Vector2> tris = FanToTriangles(RadialFan(full, fillAmount, fillOrigin, fillClockwise));
        if (tex) {
            std::vector<Vector2> uvs;
            for (const Vector2& p : tris) uvs.push_back(UvAt(sprite, full, p));
            painter.DrawImageTriangles(tex, Mapped(m, tris), uvs, col);
        } else {
            painter.FillTriangles(Mapped(m, tris), col);
        }
        return;
    }

    UIRect part = filled && fillAmount < 1 ? LinearFillRect(full) : full;
    if (m.IsAxisAligned()) {
        UIRect screenFull = MapAxisAligned(m, full);
        // A rounded bar keeps its shape and is cut at the fill line, as a bar that fills up.
        bool cut = !(part == full) && radiusPx > 0;
        if (cut) painter.PushClip(MapAxisAligned(m, part));
        // When cut, the whole shape is drawn and the clip trims it, so the fill line stays
        // straight instead of getting rounded corners of its own.
        const UIRect& shape = cut ? full : part;
        UIRect screenShape = cut ? screenFull : MapAxisAligned(m, part);
        if (tex) {
            Vector2 topLeft = UvAt(sprite, full, {shape.XMin(), shape.YMax()});
            Vector2 bottomRight = UvAt(sprite, full, {shape.XMax(), shape.YMin()});
            painter.DrawImage(tex, screenShape, topLeft, bottomRight, col, radiusPx);
        } else {
            painter.FillRect(screenShape, col, radiusPx);
        }
        if (cut) painter.PopClip();
        return;
    }

    // Turned or skewed by its transforms: an outline mapped point by point.
    std::vector<Vector2> outline = RoundedOutline(part, radiusPx > 0 ? cornerRadius : 0);
    // Texture coordinates come from the unmapped points, since UvAt compares them with `full` in
    // own space. The first outline point is repeated to close the fan around the centre.
    if (tex) {
        std::vector<Vector2> fan{part.Center()};
        fan.insert(fan.end(), outline.begin(), outline.end());
        fan.push_back(outline.front());
        std::vector<Vector2> tris = FanToTriangles(fan);
        std::vector<Vector2> uvs;
        for (const Vector2& p : tris) uvs.push_back(UvAt(sprite, full, p));
        painter.DrawImageTriangles(tex, Mapped(m, tris), uvs, col);
    } else {
        painter.FillConvex(Mapped(m, outline), col);
    }
}

}  // namespace engine
