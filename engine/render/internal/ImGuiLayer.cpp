/*
 * Runs the ImGui context through the game's frame loop. Init builds the fonts and registers two
 * render systems: BeginFrame opens the ImGui frame and EndFrame closes it and hands the draw data
 * to the callback, if one is set. All of them share the state behind S(), whose inFrame flag
 * decides whether the draw lists are handed out.
 */
#include "engine/render/internal/ImGuiLayer.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Pixel sizes baked into the atlas; text is drawn at the nearest one so it stays crisp.
constexpr std::array<float, 8> FONT_SIZES = {14, 18, 22, 28, 36, 48, 64, 80};

struct LayerState {
    bool initialized = false;
    bool inFrame = false;
    int beginSystem = 0, endSystem = 0;
    std::array<ImFont*, FONT_SIZES.size()> regular{};
    std::array<ImFont*, FONT_SIZES.size()> bold{};
    std::function<void(ImDrawData*)> draw;
};

// Built on first use, so a draw callback can be set before Init, which leaves it in place.
LayerState& S() {
    static LayerState s;
    return s;
}

std::string FontPath(bool bold) {
    std::string folder = Settings::GetString("ui.font_folder", "/usr/share/fonts/truetype/dejavu");
    return folder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

void LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    for (bool bold : {false, true}) {
        std::string path = FontPath(bold);
        bool exists = AtomicFile::Exists(path);
        if (!exists) Log::Warning("Font missing, using the built-in one: " + path);
        for (size_t i = 0; i < FONT_SIZES.size(); ++i) {
            ImFont* font = nullptr;
            if (exists) font = io.Fonts->AddFontFromFileTTF(path.c_str(), FONT_SIZES[i]);
            // Also covers a file that exists but does not load, so every slot gets a font.
            if (!font) {
                ImFontConfig config;
                config.SizePixels = FONT_SIZES[i];
                font = io.Fonts->AddFontDefault(&config);
            }
            (bold ? S().bold : S().regular)[i] = font;
        }
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // ImGui needs a built atlas before NewFrame, even with no GPU to upload it; the pixels
    // themselves are not used here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas on the CPU
}

void BeginFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight()));
    // ImGui expects a positive time step, so a zero one becomes a sixtieth of a second.
    io.DeltaTime = Time::UnscaledDeltaTime() > 0 ? Time::UnscaledDeltaTime() : 1.0f / 60.0f;
    ImGui::NewFrame();
    S().inFrame = true;
}

void EndFrame() {
    // Without a matching BeginFrame there is nothing to render.
    if (!S().inFrame) return;
    ImGui::Render();
    // Cleared before the callback runs, so drawing code called from it gets null draw lists.
    S().inFrame = false;
    if (S().draw) S().draw(ImGui::GetDrawData());
}

}  // namespace

void ImGuiLayer::Init() {
    if (S().initialized) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    LoadFonts();
    io.FontDefault = Font(18);
    S().initialized = true;
    S().beginSystem = Runtime::I().AddSystem(FramePhase::Render, BeginFrame, RENDER_ORDER_UI_BEGIN);
    S().endSystem = Runtime::I().AddSystem(FramePhase::Render, EndFrame, RENDER_ORDER_UI_END);
}

bool ImGuiLayer::IsInitialized() {
    return S().initialized;
}

void ImGuiLayer::Shutdown() {
    if (!S().initialized) return;
    Runtime::I().RemoveSystem(S().beginSystem);
    Runtime::I().RemoveSystem(S().endSystem);
    ImGui::DestroyContext();
    // Drops the font pointers, which died with the context, and also the draw callback, which must
    // be set again after a new Init.
    S() = LayerState{};
}

ImFont* ImGuiLayer::Font(float pixelSize, bool bold) {
    size_t best = 0;
    for (size_t i = 1; i < FONT_SIZES.size(); ++i) {
        // The strict comparison keeps the smaller size on a tie: 20 is 2 away from both 18 and 22
        // and gives 18. Requests above 80 give 80.
        if (std::fabs(FONT_SIZES[i] - pixelSize) < std::fabs(FONT_SIZES[best] - pixelSize)) best = i;
    }
    return (bold ? S().bold : S().regular)[best];
}

ImDrawList* ImGuiLayer::BackgroundDrawList() {
    return S().inFrame ? ImGui::GetBackgroundDrawList() : nullptr;
}
ImDrawList* ImGuiLayer::ForegroundDrawList() {
    return S().inFrame ? ImGui::GetForegroundDrawList() : nullptr;
}
bool ImGuiLayer::InFrame() {
    return S().inFrame;
}

ImDrawData* ImGuiLayer::DrawData() {
    return S().initialized ? ImGui::GetDrawData() : nullptr;
}

void ImGuiLayer::SetDrawCallback(std::function<void(ImDrawData*)> draw) {
    S().draw = std::move(draw);
}

}  // namespace engine
