/*
 * Recovers colour and coverage from a pair of opaque renders, and draws a stand-alone symbol from
 * distance formulas. Both paths produce straight RGBA, with colour not multiplied by alpha, and
 * leave fully clear pixels at zero in all four bytes. The coverage test reads just the alpha
 * bytes, so it can tell whether a matted picture shows anything.
 */
#include "tools/thumbnail/Matte.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace thumbnail {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    // Clamping t to 0..1 measures beyond an end to the end point itself, which rounds the stroke's
    // tips. The ends must differ, or the division is by zero.
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

Picture MatteFromBackgrounds(const Picture& overBlack, const Picture& overWhite) {
    if (overBlack.width != overWhite.width || overBlack.height != overWhite.height ||
        overBlack.rgba.size() != overWhite.rgba.size() ||
        overBlack.rgba.size() != static_cast<size_t>(overBlack.width) * overBlack.height * 4)
        throw engine::ArgumentException("the two renders differ in size", "overWhite");
    // The buffer starts zeroed, so a pixel skipped below stays transparent black.
    Picture out{overBlack.width, overBlack.height, std::vector<uint8_t>(overBlack.rgba.size())};
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        float shown = 0;  // how much of the background came through, 0..255 per channel, summed
        for (int c = 0; c < 3; ++c)
            shown += std::max(0, int(overWhite.rgba[i + c]) - int(overBlack.rgba[i + c]));
        // Example: 100, 0, 0 over black and 227, 127, 127 over white differ by 127 per channel,
        // 381 in all. Alpha is 1 - 381/765, about 0.502, so red becomes 199 and the alpha byte
        // 128.
        float alpha = std::clamp(1.0f - shown / (3 * 255.0f), 0.0f, 1.0f);
        // Below one step of coverage the pixel is background: keep it fully clear so the
        // picture's edges do not carry faint noise.
        if (alpha < 0.5f / 255.0f) continue;
        for (int c = 0; c < 3; ++c) out.rgba[i + c] = ToByte(overBlack.rgba[i + c] / alpha);
        out.rgba[i + 3] = ToByte(alpha * 255.0f);
    }
    return out;
}

Picture NonePicture(int size) {
    if (size <= 0) throw engine::ArgumentOutOfRangeException("size");
    Picture out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    const float centre = size * 0.5f;
    const float radius = size * 0.30f;
    const float half = size * 0.035f;  // half the stroke width
    // Equal x and y offsets of this length put the slash's ends on the ring's centre line: at size
    // 100 the radius is 30 and the offset about 21.2.
    const float slash = radius * std::sqrt(0.5f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float ring = std::abs(std::hypot(px - centre, py - centre) - radius);
            float bar =
                SegmentDistance(px, py, centre - slash, centre - slash, centre + slash, centre + slash);
            float d = std::min(ring, bar) - half;
            // d is negative inside the stroke: -0.5 gives full coverage, 0 gives half and 0.5
            // gives none.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);  // one pixel of smooth edge
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 150, p[1] = 158, p[2] = 168;
            p[3] = ToByte(coverage * 220.0f);
            if (p[3] == 0) p[0] = p[1] = p[2] = 0;
        }
    }
    return out;
}

bool HasCoverage(const Picture& picture) {
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 0) return true;
    return false;
}

}  // namespace thumbnail
