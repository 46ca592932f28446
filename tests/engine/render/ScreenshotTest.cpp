/*
 * Draws a small scene through a real GL context in an offscreen window and judges the pixels, read
 * from a written PNG or straight from the renderer. OpenOffscreen opens the window and then starts
 * the renderer, BuildScene fills the world, and running frames draws it. The GPU tests skip
 * themselves when that first step fails. The scene is built so that known pixels must be red cube,
 * blue sky or green UI. One test runs with the null renderer to cover refusal and plain PNG
 * writing.
 */
#include <gtest/gtest.h>
#include <imgui/imgui.h>  // the test reaches ImGui directly; the library keeps it private

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/render/internal/ImGuiLayer.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

// Pixels are four bytes each, row after row from the top, so y = 5 is sky. At does no range check:
// the coordinates must lie inside an image that was really loaded.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image LoadPng(const std::string& path) {
    Image img;
    int channels = 0;
    // Four channels are requested whatever the file holds, so the size of the copy below is right
    // for an RGB file as well. If loading fails, the pixel vector stays empty.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (data) {
        img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
        stbi_image_free(data);
    }
    return img;
}

// Asks for a shot from inside a frame, as a script command or a game component would.
class ShootInUpdate : public Component {
public:
    std::string path;
    bool accepted = false;
    void Update() override {
        if (!path.empty()) accepted = Screenshot::Capture(path);
        // The path is cleared after one request, so later frames ask for nothing and accepted
        // keeps the answer to that request.
        path.clear();
    }
};

class Screenshots : public RuntimeTest {
protected:
    void TearDown() override {
        // GL objects belong to the context, so the renderer has to let go of them before the
        // window that owns the context closes.
        RenderSystem::Shutdown();
        window.Close();
        // Zero means that BuildScene never ran, as in a skipped test, and there is no system to
        // remove.
        if (uiSystem) Runtime::I().RemoveSystem(uiSystem);
        ImGuiLayer::Shutdown();
        RuntimeTest::TearDown();
    }
    // An offscreen context, or a skip when the machine cannot make any GL context.
    bool OpenOffscreen(int w, int h, bool gles = false) {
        WindowOptions options;
        options.offscreen = true;
        options.width = w;
        options.height = h;
        options.gles = gles;
        std::string error;
        if (!window.Open(options, error)) {
            skipReason = std::string(gles ? "no OpenGL ES 3.0" : "no OpenGL 3.3") +
                         " context can be created on this machine: " + error;
            // The caller turns a false result into a skip and prints skipReason, so a machine
            // without GL does not count as a failure.
            return false;
        }
        return RenderSystem::InitGpu(window);
    }
    // Draws `frames` frames and reads the last one back.
    Image DrawAndRead(int frames) {
        RenderSystem::SetOnDemand(false);
        Frames(frames);
        Image img;
        // EXPECT is used because a gtest ASSERT returns without a value, which does not compile in
        // a function that returns an Image.
        EXPECT_TRUE(RenderSystem::ReadFrame(img.rgba, img.width, img.height));
        return img;
    }
    // A row of identical grey boxes beside the scene's red one.
    void AddRowOfBoxes(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* box = GameObject::Create("Box" + std::to_string(i));
            // Twenty boxes to a row, 0.3 apart from x = -3, with rows 0.6 apart in z. Box 19 is at
            // x = 2.7, z = 1.5, and box 20 starts again at x = -3, z = 2.1. A height of 0.1 is
            // half a box, so they rest on the ground.
            box->GetTransform().SetPosition(
                {-3.0f + 0.3f * static_cast<float>(i % 20), 0.1f, 1.5f + 0.6f * static_cast<float>(i / 20)});
            box->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
            auto* r = box->AddComponent<MeshRenderer>();
            MaterialPropertyBlock block;
            // One shared colour is what allows the whole row to be a single batch.
            block.SetColor(PROPERTY_COLOR, Color(0.5f, 0.5f, 0.55f));
            r->SetPropertyBlock(block);
        }
    }
    void BuildScene() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->GetTransform().SetPosition({0, 2, -6});
        // Aiming at the cube's centre puts it in the middle of the picture, where the tests sample
        // for red.
        cam->GetTransform().LookAt({0, 0.5f, 0});
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetLocalScale({2, 1, 2});
        ground->AddComponent<MeshRenderer>()->meshKind = MeshKind::Plane;
        GameObject* cube = GameObject::Create("Cube");
        cube->GetTransform().SetPosition({0, 0.5f, 0});
        auto* r = cube->AddComponent<MeshRenderer>();
        MaterialPropertyBlock block;
        block.SetColor(PROPERTY_COLOR, Color(0.9f, 0.1f, 0.1f));
        r->SetPropertyBlock(block);
        // A UI square in the top-left corner: the shot must include what ImGui draws.
        uiSystem = Runtime::I().AddSystem(
            FramePhase::Render,
            [] {
                // The list can be null, so it is checked before drawing. The square is opaque and
                // covers the first 24 pixels both ways, which makes (8, 8) a firm sample point.
                if (ImDrawList* list = ImGuiLayer::BackgroundDrawList())
                    list->AddRectFilled(ImVec2(0, 0), ImVec2(24, 24), IM_COL32(0, 255, 0, 255));
            },
            RENDER_ORDER_UI);
    }
    Window window;
    std::string skipReason;
    int uiSystem = 0;
    hopscape_test::TempDir dir{"hopscape-shots"};
};

}  // namespace

TEST_F(Screenshots, AnOffscreenFrameOfASmallSceneIsWrittenAndIsNotBlank) {
    if (!OpenOffscreen(320, 240)) GTEST_SKIP() << skipReason;
    Device::SetScreenSize(320, 240);
    BuildScene();
    Frames(3);
    std::string path = dir.File("small.png");
    LogCapture log;
    // A folder that is not there is refused, not made.
    EXPECT_FALSE(Screenshot::Capture(dir.File("shots/small.png")));
    EXPECT_FALSE(AtomicFile::Exists(dir.File("shots")));
    // Outside a frame the shot is complete when Capture returns: the log line and the file are
    // checked straight away, with no further frame run.
    ASSERT_TRUE(Screenshot::Capture(path));
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Screenshot written: " + path));

    Image img = LoadPng(path);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 240);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // Packs red, green and blue into one number so that the set counts distinct colours; alpha
        // is left out.
        colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
        EXPECT_EQ(img.rgba[i + 3], 255) << "screenshots are opaque";
        // Stops at the first see-through pixel, so that a bad shot reports one failure and not up
        // to 76,800.
        if (img.rgba[i + 3] != 255) break;
    }
    EXPECT_GT(colours.size(), 200u) << "shading, sky and fog give many colours; a blank frame has one";
    const uint8_t* centre = img.At(160, 140);  // the cube
    // The margin of 60 leaves room for lighting and fog, which change the cube's shade but not its
    // hue.
    EXPECT_GT(centre[0], centre[1] + 60) << "the red cube is in the middle";
    const uint8_t* sky = img.At(160, 5);
    EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";
    const uint8_t* ui = img.At(8, 8);
    EXPECT_GT(ui[1], 200);
    EXPECT_LT(ui[0], 60) << "the UI square is drawn over the world";
    EXPECT_GT(RenderSystem::Stats().opaque, 0);
}

TEST_F(Screenshots, AShotAskedForDuringAFrameShowsThatFrame) {
    if (!OpenOffscreen(160, 120)) GTEST_SKIP() << skipReason;
    Device::SetScreenSize(160, 120);
    BuildScene();
    auto* shooter = GameObject::Create("Shooter")->AddComponent<ShootInUpdate>();
    std::string path = dir.File("during.png");
    shooter->path = path;
    // A single frame has to do it all: Update makes the request, and by the end the file is
    // written and no request is pending.
    Frames(1);
    EXPECT_TRUE(shooter->accepted);
    EXPECT_EQ(Screenshot::PendingCount(), 0);
    Image img = LoadPng(path);
    EXPECT_EQ(img.width, 160);
}

TEST(ScreenshotsHeadless, WithoutARendererNothingIsWrittenAndTheReasonIsLogged) {
    // No window is opened, so this test needs no GL and runs on any machine.
    RenderSystem::InitNull();
    hopscape_test::TempDir dir("hopscape-shots");
    LogCapture log;
    EXPECT_FALSE(Screenshot::Capture(dir.File("none.png")));
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning,
                      "Screenshot not written (nothing is rendered in this run): " + dir.File("none.png")));
    EXPECT_FALSE(AtomicFile::Exists(dir.File("none.png")));
    // A 4 by 4 picture needs 64 bytes and gets 10, so it is refused. The next call passes exactly
    // the 8 bytes that 2 by 1 needs.
    EXPECT_FALSE(Screenshot::WritePng(dir.File("bad.png"), 4, 4, std::vector<uint8_t>(10)));
    EXPECT_TRUE(Screenshot::WritePng(dir.File("ok.png"), 2, 1, std::vector<uint8_t>(8, 200)));
    EXPECT_EQ(LoadPng(dir.File("ok.png")).width, 2);
    // Only the file is made: a missing folder is an error, and no folder appears.
    EXPECT_FALSE(Screenshot::WritePng(dir.File("no/such/ok.png"), 2, 1, std::vector<uint8_t>(8, 200)));
    EXPECT_FALSE(AtomicFile::Exists(dir.File("no")));
}

TEST_F(Screenshots, BoxesOfOneMaterialAreOneDrawAndTheCountsReachTheDump) {
    if (!OpenOffscreen(320, 240)) GTEST_SKIP() << skipReason;
    Device::SetScreenSize(320, 240);
    BuildScene();
    AddRowOfBoxes(40);
    DrawAndRead(2);
    const RenderStats& stats = RenderSystem::Stats();
    // Surfaces: the ground, the red box, the grey row; casters: boxes and the ground; the sky;
    // the UI square. Forty-two surfaces one by one would be over eighty draws.
    EXPECT_GE(stats.opaque, 30);
    // Three surface batches and two caster batches make 5. The sky and the UI square bring the
    // draw calls to 7, within the limit of 8 below.
    EXPECT_LE(stats.batches, 5);
    EXPECT_LE(stats.drawCalls, 8);
    EXPECT_GE(stats.uiDrawCalls, 1);
    EXPECT_GE(stats.triangles, stats.opaque * 2) << "every surface's triangles are counted";
    EXPECT_GT(stats.stateChanges, 0);
    EXPECT_LT(stats.stateChanges, 20);
    // The same scene is drawn in both frames, so the highest count so far is also the latest.
    EXPECT_EQ(stats.maxDrawCalls, stats.drawCalls);

    const Value dump = RenderSystem::Describe();
    EXPECT_EQ(dump["api"].AsString(), "gl");
    EXPECT_EQ(dump["draw_calls"].AsInteger(), stats.drawCalls);
    EXPECT_EQ(dump["triangles"].AsInteger(), stats.triangles);
}

// Phones have OpenGL ES 3.0: the same scene through an ES context looks the same, within what
// two compilers' rounding can change.
TEST_F(Screenshots, AnOpenGlEsContextDrawsWhatTheDesktopContextDraws) {
    if (!OpenOffscreen(320, 240)) GTEST_SKIP() << skipReason;
    Device::SetScreenSize(320, 240);
    BuildScene();
    AddRowOfBoxes(24);
    // A half-transparent sphere brings blending into the comparison, which the other objects do
    // not exercise.
    GameObject* glass = GameObject::Create("Glass");
    glass->GetTransform().SetPosition({1.2f, 0.6f, -1});
    auto* r = glass->AddComponent<MeshRenderer>();
    r->meshKind = MeshKind::Sphere;
    MaterialPropertyBlock block;
    block.SetColor(PROPERTY_COLOR, Color(0.2f, 0.4f, 1.0f, 0.5f));
    r->SetPropertyBlock(block);
    Image desktop = DrawAndRead(3);
    ASSERT_EQ(RenderSystem::Describe()["api"].AsString(), "gl");
    // The first context is taken down completely before the second one opens. The desktop picture
    // survives because its pixels were copied into ordinary memory, and the scene objects stay, so
    // both contexts draw the same world.
    RenderSystem::Shutdown();
    window.Close();

    if (!OpenOffscreen(320, 240, true)) GTEST_SKIP() << skipReason;
    ASSERT_TRUE(window.IsGles());
    EXPECT_EQ(RenderSystem::Describe()["api"].AsString(), "gles");
    Image es = DrawAndRead(3);
    // The sizes must match before the loop, which uses one offset for both pixel arrays.
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    int off = 0, worst = 0;
    double total = 0;
    for (size_t i = 0; i < es.rgba.size(); i += 4) {
        int d = 0;
        // A pixel's difference is that of its worst colour channel, so an error in blue alone is
        // not averaged away.
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(es.rgba[i + c] - desktop.rgba[i + c]));
        worst = std::max(worst, d);
        total += d;
        off += d > 8 ? 1 : 0;
    }
    const double pixels = static_cast<double>(es.rgba.size() / 4);
    // Of 76,800 pixels, fewer than 384 may differ by more than 8 levels. This allows for edges
    // that round differently, while the mean below catches a slight shift over the whole picture.
    EXPECT_LT(off / pixels, 0.005) << "pixels off by more than 8 levels; worst " << worst;
    EXPECT_LT(total / pixels, 0.5) << "mean difference in levels";
    // Two equally blank pictures would pass the comparison, so the cube is looked for once more.
    EXPECT_GT(es.At(160, 140)[0], es.At(160, 140)[1] + 60) << "the red cube, as on the desktop";
}
