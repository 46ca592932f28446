#pragma once
// The OpenGL back end, on a desktop GL 3.3 core or an OpenGL ES 3.0 context: draws a
// RenderFrame (shadow map, sky, opaque and see-through surfaces as instanced batches,
// particles) and the ImGui draw data into its own multisampled target, resolves it into a
// readable copy (screenshots) and copies that to the window. Needs a current GL context; GL
// types stay inside the .cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImDrawData;

namespace engine {

struct RenderFrame;

// What the GPU was given in the frame being drawn (DrawWorld starts a frame).
struct RenderCounters {
    int drawCalls = 0;  // every draw: shadow map, sky, surfaces, particles, UI
    int triangles = 0;
    // Switches between draws: program, vertex array (mesh), material, winding, blending, and
    // the UI's texture changes.
    int stateChanges = 0;
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int instances = 0;       // surfaces drawn, shadow casters included (draws before batching)
    double driverMs = 0;     // main-thread CPU inside GL calls (submitting, resolving, presenting)
    double preparingMs = 0;  // main-thread CPU packing the per-object data the draws read
};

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
    // Samples per pixel of the target (0: none); whether the context is OpenGL ES.
    int Samples() const;
    bool IsEs() const;
    const RenderCounters& Counters() const;
    // Adds main-thread CPU time spent in the driver outside the back end (the swap).
    void AddDriverTime(double ms);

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
