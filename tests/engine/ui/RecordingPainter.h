/*
 * Stands in for a real painter by appending one record per call to a list, in call order, so a
 * test can compare the sequence and the geometry afterwards. Clip pushes and pops go into the same
 * list as the drawing, so the entries between a push and its pop are those drawn under that clip.
 * Nothing here empties the list, so a painter used for several passes holds the calls of all of
 * them until the test clears it.
 */
#pragma once
// A painter that writes down what it was asked to draw, for checking draw order and geometry.
#include <string>
#include <vector>

#include "engine/ui/UIPainter.h"

namespace hopscape_test {

// The overrides fill this by position, so adding or moving a field means changing each of their
// initialiser lists. Fields a call has no value for stay empty or zero.
struct PaintCall {
    std::string kind;  // "rect", "convex", "triangles", "image", "image-triangles", "text", "push", "pop"
    engine::UIRect rect;
    engine::Color color;
    float radius = 0;
    std::vector<engine::Vector2> points;
    std::string text;
    engine::Vector2 at;
    float size = 0;
    bool bold = false;
};

class RecordingPainter : public engine::UIPainter {
public:
    void FillRect(const engine::UIRect& r, const engine::Color& c, float radius) override {
        calls.push_back({"rect", r, c, radius, {}, "", {}, 0, false});
    }
    void FillConvex(const std::vector<engine::Vector2>& p, const engine::Color& c) override {
        calls.push_back({"convex", {}, c, 0, p, "", {}, 0, false});
    }
    void FillTriangles(const std::vector<engine::Vector2>& p, const engine::Color& c) override {
        calls.push_back({"triangles", {}, c, 0, p, "", {}, 0, false});
    }
    void DrawImage(engine::TextureHandle, const engine::UIRect& r, engine::Vector2, engine::Vector2,
                   const engine::Color& c, float radius) override {
        calls.push_back({"image", r, c, radius, {}, "", {}, 0, false});
    }
    void DrawImageTriangles(engine::TextureHandle, const std::vector<engine::Vector2>& p,
                            const std::vector<engine::Vector2>&, const engine::Color& c) override {
        calls.push_back({"image-triangles", {}, c, 0, p, "", {}, 0, false});
    }
    void DrawText(std::string_view t, engine::Vector2 at, float px, bool bold,
                  const engine::Color& c) override {
        // Copies the characters, because the view may not outlive the call while the record does.
        calls.push_back({"text", {}, c, 0, {}, std::string(t), at, px, bold});
    }
    void PushClip(const engine::UIRect& r) override {
        calls.push_back({"push", r, {}, 0, {}, "", {}, 0, false});
    }
    void PopClip() override { calls.push_back({"pop", {}, {}, 0, {}, "", {}, 0, false}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const auto& c : calls) k.push_back(c.kind);
        return k;
    }
    std::vector<PaintCall> calls;
};

}  // namespace hopscape_test
