/*
 * Draws the world, its labels and the UI once a frame and brings the result to the window. InitGpu
 * starts the GL back end and adds three systems to the Render phase, ordered world, labels,
 * present, which share one SystemState. DrawWorld decides whether the frame is drawn at all and
 * records that in `drawing`; the labels, the UI callback and the present step then obey that flag.
 * Shutdown undoes the set-up, and both Init functions begin with it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/Window.h"
#include "engine/render/WorldLabel.h"
#include "engine/render/internal/GlRenderBackend.h"
#include "engine/render/internal/ImGuiLayer.h"
#include "engine/render/internal/ThreadClock.h"

namespace engine {
namespace {

struct SystemState {
    Window* window = nullptr;
    std::unique_ptr<GlRenderBackend> gl;
    RenderFrame frame;  // kept, so its lists keep their storage from frame to frame
    // CPU time spent building the world's frame, held here until FinishStats adds the back end's
    // preparing time to it.
    double buildMs = 0;
    std::vector<int> systems;
    RenderStats stats;
    bool onDemand = false;
    // Set by RequestFrame and cleared by the next world draw, so two requests before one frame
    // still give one frame.
    bool requested = false;
    bool drawing = false;  // this frame is being drawn
};

SystemState& S() {
    static SystemState s;
    return s;
}

void DrawWorld() {
    SystemState& s = S();
    s.drawing = false;
    if (!s.gl || !s.window) return;
    // A queued screenshot is reason enough to draw, because WritePending runs only in a frame that
    // was drawn.
    if (s.onDemand && !s.requested && Screenshot::PendingCount() == 0) return;
    s.requested = false;
    s.drawing = true;
    const double start = ThreadCpuMs();
    RenderFrame& frame = s.frame;
    frame.batching = Settings::GetBool("render.batching", true);
    frame.lod = Settings::GetBool("render.lod", true);
    BuildRenderFrame(frame, Camera::Main(), s.window->Width(), s.window->Height(), s.gl->ShadowMapSize());
    s.buildMs = ThreadCpuMs() - start;
    s.gl->DrawWorld(frame);
    s.stats.frames++;
    s.stats.opaque = static_cast<int>(frame.opaque.size());
    s.stats.transparent = static_cast<int>(frame.transparent.size());
    s.stats.culled = frame.culled;
    s.stats.sprites = static_cast<int>(frame.sprites.size());
    // Shadow batches count only when the frame has shadows: 10 opaque, 2 transparent and 5 shadow
    // batches give 17 with shadows and 12 without.
    s.stats.batches = static_cast<int>(frame.opaqueBatches.size() + frame.transparentBatches.size() +
                                       (frame.shadows ? frame.shadowBatches.size() : 0));
}

// The frame's counts, once the UI and the swap are in.
void FinishStats() {
    SystemState& s = S();
    const RenderCounters& c = s.gl->Counters();
    RenderStats& st = s.stats;
    st.drawCalls = c.drawCalls;
    st.triangles = c.triangles;
    st.stateChanges = c.stateChanges;
    st.shadowDrawCalls = c.shadowDrawCalls;
    st.uiDrawCalls = c.uiDrawCalls;
    st.maxDrawCalls = std::max(st.maxDrawCalls, c.drawCalls);
    st.maxTriangles = std::max(st.maxTriangles, c.triangles);
    st.renderCpuMs = s.buildMs + c.preparingMs;
    st.driverCpuMs = c.driverMs;
}

void DrawLabels() {
    // A skipped world gets no labels either, and without a main camera there is no view to place
    // them in.
    if (!S().drawing) return;
    if (Camera* camera = Camera::Main()) WorldLabel::DrawAll(*camera);
}

void Present() {
    SystemState& s = S();
    if (!s.gl || !s.window || !s.drawing) return;  // shots asked for after the world was skipped wait a frame
    // Resolving comes first because the screenshots read the finished image back through
    // ReadFrame. The swap's time has to reach the back end before FinishStats copies driverMs, or
    // it would be missing from driverCpuMs. Offscreen there is no copy and no swap, but shots and
    // counts are still handled.
    s.gl->Resolve();
    Screenshot::WritePending();
    if (!s.window->IsOffscreen()) {
        s.gl->BlitToScreen(s.window->Width(), s.window->Height());
        const double start = ThreadCpuMs();
        s.window->SwapBuffers();
        s.gl->AddDriverTime(ThreadCpuMs() - start);
    }
    FinishStats();
}

}  // namespace

// The null renderer is simply the state after Shutdown: no back end, no window and no systems in
// the frame.
void RenderSystem::InitNull() {
    Shutdown();
}

// The back end stays in a local until its Init succeeds, so a failed start leaves `gl` null and
// HasGpu false. Shutdown also clears the on-demand flag, so SetOnDemand has to be called after
// this function to have an effect.
bool RenderSystem::InitGpu(Window& window) {
    Shutdown();
    if (!window.IsOpen()) {
        Log::Error("Rendering needs an open window; drawing nothing");
        return false;
    }
    ImGuiLayer::Init();
    auto gl = std::make_unique<GlRenderBackend>();
    std::string error;
    if (!gl->Init(error)) {
        Log::Error("The OpenGL renderer could not start, drawing nothing: " + error);
        return false;
    }
    SystemState& s = S();
    s.window = &window;
    s.gl = std::move(gl);
    s.stats = {};
    Runtime& rt = Runtime::I();
    s.systems = {rt.AddSystem(FramePhase::Render, DrawWorld, RENDER_ORDER_WORLD),
                 rt.AddSystem(FramePhase::Render, DrawLabels, RENDER_ORDER_LABELS),
                 rt.AddSystem(FramePhase::Render, Present, RENDER_ORDER_PRESENT)};
    ImGuiLayer::SetDrawCallback([](ImDrawData* data) {
        if (S().gl && S().drawing) S().gl->DrawUi(data);
    });
    return true;
}

// Textures and the back end's own objects are released while the back end still exists, and the
// systems are removed before it goes. With nothing started the steps find empty lists and null
// pointers, so a repeated call does no harm.
void RenderSystem::Shutdown() {
    SystemState& s = S();
    TextureLibrary::Clear();  // textures die with the context; pictures read headless get none
    for (int id : s.systems) Runtime::I().RemoveSystem(id);
    s.systems.clear();
    if (s.gl) {
        ImGuiLayer::SetDrawCallback(nullptr);
        s.gl->Shutdown();
        s.gl.reset();
    }
    s.window = nullptr;
    s.onDemand = s.requested = s.drawing = false;
    Screenshot::DropPending();
}

void RenderSystem::SetOnDemand(bool onDemand) {
    S().onDemand = onDemand;
}
void RenderSystem::RequestFrame() {
    S().requested = true;
}
bool RenderSystem::DrewThisFrame() {
    return S().drawing;
}

bool RenderSystem::HasGpu() {
    return S().gl != nullptr;
}

// Without a back end the outputs are left untouched.
bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return S().gl && S().gl->ReadPixels(rgba, width, height);
}

const RenderStats& RenderSystem::Stats() {
    return S().stats;
}

Value RenderSystem::Describe() {
    const SystemState& s = S();
    const RenderStats& st = s.stats;
    const QualityPreset quality = QualitySettings::Current();
    const bool gpu = s.gl != nullptr;
    return Value::Object{
        {"gpu", gpu},
        {"api", !gpu           ? "none"
                : s.gl->IsEs() ? "gles"
                               : "gl"},
        {"quality", QualitySettings::CurrentLevel()},
        {"msaa", gpu ? s.gl->Samples() : 0},
        {"shadow_map", gpu && quality.shadows ? s.gl->ShadowMapSize() : 0},
        {"draw_distance", quality.drawDistance},
        {"frames", st.frames},
        {"draw_calls", st.drawCalls},
        {"triangles", st.triangles},
        {"state_changes", st.stateChanges},
        {"shadow_draw_calls", st.shadowDrawCalls},
        {"ui_draw_calls", st.uiDrawCalls},
        {"batches", st.batches},
        {"opaque", st.opaque},
        {"transparent", st.transparent},
        {"culled", st.culled},
        {"sprites", st.sprites},
        {"max_draw_calls", st.maxDrawCalls},
        {"max_triangles", st.maxTriangles},
    };
}

void RenderSystem::WindowClosing(const Window& window) {
    // Windows are told apart by address, so closing another window leaves rendering running.
    if (S().window == &window) Shutdown();
}

}  // namespace engine
