#pragma once
// The OpenGL 3.3 back end: draws a RenderFrame (shadow map, sky, opaque and see-through
// surfaces, particles) and the ImGui draw data into its own multisampled target, resolves it
// into a readable copy (screenshots) and copies that to the window. Needs a current GL
// context; GL types stay inside the .cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImDrawData;

namespace engine {

struct RenderFrame;

class GlRenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend();
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Compiles the shaders and makes the shadow map; false with the reason when it cannot.
    bool Init(std::string& error);
    void Shutdown();

    int ShadowMapSize() const;

    // Sizes the target to the frame, then draws the world into it.
    void DrawWorld(const RenderFrame& frame);
    // Draws the UI over the world (same target).
    void DrawUi(ImDrawData* data);
    // Makes the finished frame readable (ReadPixels) and ready to show.
    void Resolve();
    // The last resolved frame as RGBA bytes, top row first, opaque. False before the first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Copies the resolved frame to the window's back buffer (`width` × `height`).
    void BlitToScreen(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
