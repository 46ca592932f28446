/*
 * Puts the interface into the frame loop and owns the one list of laid-out canvas frames.
 * Rendering refills that list and paints from it. Layout and LastFrames return references to the
 * same list, so a later layout changes what an earlier caller still holds.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Device.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/internal/ImGuiLayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/internal/ImGuiPainter.h"

namespace engine {
namespace {

struct SystemState {
    bool installed = false;
    std::vector<CanvasFrame> frames;
};

SystemState& S() {
    static SystemState s;
    return s;
}

}  // namespace

void UISystem::Install() {
    if (S().installed) return;
    S().installed = true;
    Input::Install();
    Runtime::I().AddSystem(FramePhase::Input, EventSystem::Process, INPUT_ORDER_UI);
    Runtime::I().AddSystem(FramePhase::Render, Render, RENDER_ORDER_UI);
}

const std::vector<CanvasFrame>& UISystem::Layout() {
    UILayout::LayoutAll(S().frames);
    return S().frames;
}

const std::vector<CanvasFrame>& UISystem::LastFrames() {
    return S().frames;
}

void UISystem::Render() {
    const auto& frames = Layout();
    ImDrawList* list = ImGuiLayer::BackgroundDrawList();
    if (!list) return;
    // The height is read again for each frame, so the painter's y flip follows a resized window.
    ImGuiPainter painter(list, static_cast<float>(Device::ScreenHeight()));
    UIDraw::DrawFrames(frames, painter, Time::UnscaledTime());
}

}  // namespace engine
