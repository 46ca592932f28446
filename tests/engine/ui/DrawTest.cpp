// The drawing step, seen through a recording painter: order, alpha, fills, masks, sprites
// and text placement. Without the ImGui layer the text widths are the even estimate
// (TextMetrics::ESTIMATED_ADVANCE of the pixel size per character).
#include <cmath>

#include <imgui.h>

#include "engine/render/TextureLibrary.h"
#include "engine/render/internal/ImGuiLayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIDraw.h"
#include "tests/engine/ui/RecordingPainter.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using hopscape_test::RecordingPainter;
using hopscape_test::UITest;

namespace {

// Fixture for tests that judge a frame by the calls a painter receives. Setting fields and calling
// Paint() is enough to see their effect, because each Paint() runs the layout again.
class Drawing : public UITest {
protected:
    // Returned by value, so an earlier recording stays as it was while the test changes the scene
    // and paints again.
    RecordingPainter Paint() {
        RecordingPainter p;
        UIDraw::DrawFrames(UISystem::Layout(), p, 0);
        return p;
    }
};

}  // namespace

TEST_F(Drawing, ParentsDrawBeforeChildrenAndSiblingsInOrder) {
    GameObject* canvas = MakeCanvas();
    Image* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    a->color = Color::Red();
    Image* a1 = MakeImage("A1", &a->GetGameObject(), {0, 0}, {50, 50});
    a1->color = Color::Green();
    Image* b = MakeImage("B", canvas, {0, 0}, {100, 100});
    b->color = Color::Blue();
    Image* hidden = MakeImage("Hidden", canvas, {0, 0}, {10, 10});
    hidden->GetGameObject().SetActive(false);
    Image* off = MakeImage("Off", canvas, {0, 0}, {10, 10});
    // Switched off in another way than the one above: there the whole object is inactive, here
    // only its Image is disabled. Neither may leave a call, so five images give three.
    off->SetEnabled(false);

    RecordingPainter p = Paint();
    ASSERT_EQ(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[0].color, Color::Red());
    EXPECT_EQ(p.calls[1].color, Color::Green());
    EXPECT_EQ(p.calls[2].color, Color::Blue());
    // UIRect takes the low corner and the size: a 100x100 image centred on (640, 360) starts at
    // 640 - 50 = 590 and 360 - 50 = 310.
    EXPECT_EQ(p.calls[0].rect, UIRect(590, 310, 100, 100));

    b->GetTransform().SetAsFirstSibling();
    p = Paint();
    EXPECT_EQ(p.calls[0].color, Color::Blue());
}

// Every group above an image multiplies its alpha, together with the image's own colour and tint.
TEST_F(Drawing, CanvasGroupAlphaMultipliesDown) {
    GameObject* canvas = MakeCanvas();
    RectTransform* outer = MakeRect("Outer", canvas, {0, 0}, {100, 100});
    outer->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = MakeRect("Inner", &outer->GetGameObject(), {0, 0}, {100, 100});
    inner->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = MakeImage("Img", &inner->GetGameObject(), {0, 0}, {10, 10});
    img->color = Color(1, 1, 1, 0.8f);
    img->tint = Color(0.5f, 0.5f, 0.5f, 1);  // a button's pressed tint

    RecordingPainter p = Paint();
    ASSERT_EQ(p.calls.size(), 1u);
    // 0.5 outer * 0.5 inner * 0.8 colour * 1 tint = 0.2. The groups leave red alone, so it is just
    // 1 * 0.5 from the tint.
    EXPECT_NEAR(p.calls[0].color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(p.calls[0].color.r, 0.5f, 1e-6f);

    inner->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Paint().calls.empty()) << "nothing is drawn at alpha 0";
}

TEST_F(Drawing, FillsShowPartOfTheImage) {
    GameObject* canvas = MakeCanvas();
    Image* bar = MakeImage("Bar", canvas, {0, 0}, {200, 20});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.25f;
    RecordingPainter p = Paint();
    ASSERT_EQ(p.calls.size(), 1u);
    // The whole bar covers x 540..740. A quarter of 200 is 50, kept at the left end, which the
    // test relies on as the default origin.
    EXPECT_EQ(p.calls[0].rect, UIRect(540, 350, 50, 20));

    bar->fillOrigin = FILL_ORIGIN_RIGHT;
    // The same 50 px measured back from the right end: 740 - 50 = 690.
    EXPECT_EQ(Paint().calls[0].rect, UIRect(690, 350, 50, 20));

    // A rounded bar keeps its rounded ends and is cut at the fill line.
    bar->fillOrigin = FILL_ORIGIN_LEFT;
    // Narrowing the rectangle, as for the square bar, would round the cut edge too. So the full
    // 200 px shape is drawn inside a 50 px clip, and the clip is popped afterwards.
    bar->cornerRadius = 10;
    p = Paint();
    EXPECT_EQ(p.Kinds(), (std::vector<std::string>{"push", "rect", "pop"}));
    EXPECT_EQ(p.calls[0].rect, UIRect(540, 350, 50, 20));
    EXPECT_EQ(p.calls[1].rect, UIRect(540, 350, 200, 20));
    EXPECT_EQ(p.calls[1].radius, 10);

    bar->fillAmount = 0;
    // An empty fill gives no calls at all, not even the push and pop of the clip.
    EXPECT_TRUE(Paint().calls.empty());
}

// RadialFan works on a bare rectangle, so no canvas is needed. It returns the centre, the start
// point on the edge, each corner passed, then the end point.
TEST(RadialFill, SweepsFromTheOriginThroughTheCorners) {
    UIRect r{0, 0, 200, 100};  // not square: an eighth still ends in a corner
    auto fan = Image::RadialFan(r, 0.25f, RADIAL_ORIGIN_TOP, true);
    // The centre is (100, 50). A quarter clockwise from the top starts at (100, 100), passes the
    // corner (200, 100) and ends halfway down the right side at (200, 50).
    std::vector<Vector2> expected{{100, 50}, {100, 100}, {200, 100}, {200, 50}};
    ASSERT_EQ(fan.size(), expected.size());
    for (size_t i = 0; i < fan.size(); ++i) {
        EXPECT_NEAR(fan[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(fan[i].y, expected[i].y, 1e-3f) << i;
    }
    // The sweep is stretched with the rectangle: a true 45 degrees from (100, 50) would meet the
    // bottom edge at x 150, not at the corner. The corner is the end point here and appears once,
    // hence three points.
    auto ccw = Image::RadialFan(r, 0.125f, RADIAL_ORIGIN_BOTTOM, false);
    ASSERT_EQ(ccw.size(), 3u);
    EXPECT_NEAR(ccw[1].x, 100, 1e-3f);
    EXPECT_NEAR(ccw[1].y, 0, 1e-3f);
    EXPECT_NEAR(ccw[2].x, 200, 1e-3f) << "counter-clockwise from the bottom reaches the bottom-right corner";
    EXPECT_NEAR(ccw[2].y, 0, 1e-3f);

    // On a full turn the end falls on the start point again, and both are kept: 1 + 1 + 4 + 1 = 7.
    EXPECT_EQ(Image::RadialFan(r, 1.0f, RADIAL_ORIGIN_BOTTOM, true).size(), 7u)
        << "centre, start, four corners, end";
    EXPECT_TRUE(Image::RadialFan(r, 0, RADIAL_ORIGIN_BOTTOM, true).empty());
}

TEST_F(Drawing, ARadialFillDrawsTriangles) {
    GameObject* canvas = MakeCanvas();
    Image* timer = MakeImage("Timer", canvas, {0, 0}, {100, 100});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->fillAmount = 0.5f;
    RecordingPainter p = Paint();
    ASSERT_EQ(p.Kinds(), (std::vector<std::string>{"triangles"}));
    // Half a turn from the middle of a side passes two corners, so the fan has five points:
    // centre, start, two corners, end. The painter gets separate triangles with three points each,
    // 3 * 3 = 9, not the shared fan.
    EXPECT_EQ(p.calls[0].points.size(), 9u)
        << "three triangles: start to corner, corner to corner, corner to end";
}

TEST_F(Drawing, TurnedImagesAndSpritesTakeTheirShapes) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage("Card", canvas, {0, 0}, {100, 50});
    img->GetComponent<RectTransform>()->SetLocalRotation(45);
    RecordingPainter p = Paint();
    // A turned rectangle no longer fits a UIRect, so its four corners are sent as a polygon.
    ASSERT_EQ(p.Kinds(), (std::vector<std::string>{"convex"}));
    EXPECT_EQ(p.calls[0].points.size(), 4u);

    // A sprite with a texture keeps its proportions inside a square.
    RectTransform* rt = img->GetComponent<RectTransform>();
    // Back to no turn, so that the next paint takes the upright path, where a rect can be
    // compared.
    rt->SetLocalRotation(0);
    rt->sizeDelta = {100, 100};
    img->sprite = Sprite{"avatar", {64, 32}, TextureHandle::FromBackend(7)};
    img->preserveAspect = true;
    p = Paint();
    ASSERT_EQ(p.Kinds(), (std::vector<std::string>{"image"}));
    // 64x32 scaled by 100 / 64 gives 100x50. It is centred in the square that starts at y 310, so
    // it begins at 310 + 25 = 335.
    EXPECT_EQ(p.calls[0].rect, UIRect(590, 335, 100, 50));

    // Headless sprites have no texture: the image draws its colour.
    img->sprite.texture = {};
    EXPECT_EQ(Paint().Kinds(), (std::vector<std::string>{"rect"}));
    // The sprite's size outlives its texture, so the native size can still be taken from it.
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, Vector2(64, 32));
}

// An image shown for one picture after another loads each into the sprite it has: nothing of
// the picture before may stay (its part of an atlas, its texture, its size).
TEST(Sprites, LoadingIntoAUsedSpriteGivesWhatAFreshLoadGives) {
    // Starts from an empty library, so textures held from earlier tests cannot affect what a load
    // gives.
    TextureLibrary::Clear();
    // Each field holds something a whole-picture load would not, so any field left over shows up
    // in the comparisons.
    const Sprite used{"atlas/Icons", {8, 8}, TextureHandle::FromBackend(7), {0.5f, 0.25f}, {0.75f, 0.5f}};
    for (const char* name : {"avatars/Character00", "avatars/Pet01", "avatars/NoSuchPicture"}) {
        SCOPED_TRACE(name);
        const Sprite fresh = LoadSprite(name);
        // A new copy for each name; otherwise the first load would already have cleared the old
        // values for the later ones.
        Sprite reused = used;
        LoadSprite(name, reused);
        EXPECT_EQ(reused, fresh);  // name, texture and part
        // Size is checked apart from the equality above, which stands for name, texture and part.
        EXPECT_EQ(reused.size, fresh.size);
        EXPECT_EQ(reused.uvMin, Vector2(0, 0));
        EXPECT_EQ(reused.uvMax, Vector2(1, 1));
    }
    TextureLibrary::Clear();
}

TEST_F(Drawing, MasksClipTheirChildren) {
    GameObject* canvas = MakeCanvas();
    Image* view = MakeImage("Viewport", canvas, {0, 0}, {200, 200});
    view->GetGameObject().AddComponent<RectMask2D>();
    MakeImage("Inside", &view->GetGameObject(), {0, 0}, {50, 50});
    Image* edge = MakeImage("OnTheEdge", &view->GetGameObject(), {0, 120},
                            {50, 50});  // y 455..505, the mask ends at 460
    MakeImage("After", canvas, {0, 0}, {10, 10});
    RecordingPainter p = Paint();
    // In order: the clip opens, the viewport, Inside and OnTheEdge are drawn, the clip closes,
    // then After is drawn unclipped. An image partly outside is still sent whole and left to the
    // clip to cut.
    EXPECT_EQ(p.Kinds(), (std::vector<std::string>{"push", "rect", "rect", "rect", "pop", "rect"}))
        << "the mask's own image is clipped to itself too";
    EXPECT_EQ(p.calls[0].rect, UIRect(540, 260, 200, 200));
    // Both the viewport and OnTheEdge cover y 458; the one drawn later comes first. At y 480 the
    // point is inside OnTheEdge but above the mask's end at 460.
    EXPECT_EQ(EventSystem::RaycastAll({640, 458}).front(), &edge->GetGameObject());
    EXPECT_TRUE(EventSystem::RaycastAll({640, 480}).empty()) << "the hidden part catches nothing";
}

TEST_F(Drawing, TextIsAlignedInItsRectangleAndScalesWithTheCanvas) {
    // With a font loaded the widths would be measured, and the positions computed below from the
    // estimate would not hold.
    ASSERT_FALSE(ImGuiLayer::IsInitialized()) << "widths here are the estimate";
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Label", canvas, {0, 0}, {400, 100});
    auto* text = rt->GetGameObject().AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    RecordingPainter p = Paint();
    ASSERT_EQ(p.calls.size(), 1u);
    float w = 5 * 20 * TextMetrics::ESTIMATED_ADVANCE;
    EXPECT_NEAR(p.calls[0].at.x, 640 - w / 2, 1e-3f);
    EXPECT_NEAR(p.calls[0].at.y, 370, 1e-3f) << "top of a 20 px line centred on 360";
    EXPECT_EQ(p.calls[0].size, 20);

    text->alignment = TextAnchor::LowerRight;
    text->text = "<b>Hi</b> <color=#FF0000>there</color>";
    Device::SetScreenSize(2560, 1440);  // twice the reference: twice the pixels
    p = Paint();
    // Tags split the line into "Hi", the space between and "there". The space is a piece of its
    // own, which is why "there" is call 2.
    ASSERT_EQ(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[0].text, "Hi");
    EXPECT_TRUE(p.calls[0].bold);
    EXPECT_EQ(p.calls[2].text, "there");
    EXPECT_EQ(p.calls[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(p.calls[2].size, 40);
    // The tags take no width: 2 + 1 + 5 = 8 characters, at 20 * 2 = 40 px.
    float lineW = 8 * 40 * TextMetrics::ESTIMATED_ADVANCE;
    // At double scale the label is 800x200 around (1280, 720), so its right edge is 1680 and its
    // bottom 620. The line starts its own width left of that edge, and its top is 40 px above the
    // bottom.
    EXPECT_NEAR(p.calls[0].at.x, (1280 + 400) - lineW, 1e-3f);
    EXPECT_NEAR(p.calls[0].at.y, (720 - 100) + 40, 1e-3f);

    text->outlineWidth = 1;
    EXPECT_EQ(Paint().calls.size(), 3u * 9u) << "eight outline copies under each piece";
}

TEST_F(Drawing, AShrinkingLabelFitsItsWidthDownToHalfItsSize) {
    GameObject* canvas = MakeCanvas();
    auto* text = MakeRect("Money", canvas, {0, 0}, {60, 40})->GetGameObject().AddComponent<Text>();
    text->fontSize = 20;
    text->outlineWidth = 2;
    text->wordWrap = false;
    text->shrinkToFit = true;
    const float advance = 20 * TextMetrics::ESTIMATED_ADVANCE;  // one character at the set size
    struct Case {
        const char* value;
        float drawn;
    };
    // The cases need this to lie between 4 and 8: eight characters must be too wide at 20 px yet
    // fit at 10 or more. A change of ESTIMATED_ADVANCE beyond 0.375..0.75 would call for other
    // values here.
    const float fits = 60 / advance;  // characters that fit at the set size
    const Case cases[] = {
        {"$5", 20},                        // short: the size as set
        {"$200.84K", 20 * fits / 8},       // too wide: just fits
        {"$123,456,789,012,345,678", 10},  // far too wide: held at half, runs over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        text->text = c.value;
        RecordingPainter p = Paint();
        // One unwrapped piece: eight outline copies first, the text itself last. That is why
        // back() is the text and front() an outline copy.
        ASSERT_EQ(p.calls.size(), 9u);
        EXPECT_NEAR(p.calls.back().size, c.drawn, 1e-3f);
        // The first copy lies left of the text by the outline width, scaled like the font: 2 px at
        // size 20, 1 px at size 10.
        EXPECT_NEAR(p.calls.front().at.x - p.calls.back().at.x, -2 * c.drawn / 20, 1e-3f)
            << "the outline shrinks with it";
    }
    text->shrinkToFit = false;
    text->text = "$200.84K";
    EXPECT_EQ(Paint().calls.back().size, 20) << "off: the size as set, whatever the width";
}

TEST_F(Drawing, TheGlobalTextScaleEnlargesEveryLabelAndItsMeasureAtTheNextDraw) {
    GameObject* canvas = MakeCanvas();
    auto* text = MakeRect("Label", canvas, {0, 0}, {400, 100})->GetGameObject().AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 20;
    text->outlineWidth = 2;
    // Measured before any scale is set, as the base for the comparisons in the loop.
    Vector2 plain = text->PreferredSize();
    struct Case {
        float scale, drawn;
    };
    // 1.25 * 20 = 25, while 9 is held to 2 and gives 40. The plain 1 comes after 1.25 to show that
    // the label returns to its size, not that scales pile up.
    for (Case c : {Case{1.25f, 25}, Case{1, 20}, Case{0, 20}, Case{-3, 20}, Case{9, 40}}) {
        SCOPED_TRACE(c.scale);
        Text::SetGlobalScale(c.scale);  // nonsense reads as plain size; huge is held to twice
        RecordingPainter p = Paint();
        ASSERT_FALSE(p.calls.empty());
        EXPECT_EQ(p.calls.back().size, c.drawn) << "the text itself";
        EXPECT_EQ(p.calls.front().size, c.drawn) << "and its outline";
        EXPECT_NEAR(text->PreferredSize().y, plain.y * c.drawn / 20, 1e-3f) << "what layouts measure";
    }
    // The scale is shared by all labels, so it is put back for the tests that follow.
    Text::SetGlobalScale(1);
}

// Sends rounded, turned, radial and mixed bold drawing through the real layer. It checks that
// vertices come out, not what they look like.
TEST_F(Drawing, TheImGuiLayerTakesTheDrawing) {
    ImGuiLayer::Init();
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage("Panel", canvas, {0, 0}, {300, 200});
    img->cornerRadius = 12;
    auto* label =
        MakeRect("Label", &img->GetGameObject(), {0, 0}, {300, 200})->GetGameObject().AddComponent<Text>();
    label->text = "<b>PLAY</b> now";
    label->raycastTarget = false;
    Image* pie = MakeImage("Pie", canvas, {200, 0}, {80, 80});
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->fillAmount = 0.6f;
    img->GetComponent<RectTransform>()->SetLocalRotation(10);
    Frames(1);
    ImDrawData* data = ImGuiLayer::DrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    // Has to run while the layer is up, since the estimate gives every character the same width.
    EXPECT_GT(TextMetrics::Width("PLAY", 20, true), TextMetrics::Width("PLAY", 20, false))
        << "real bold widths";
    // Leaves the layer uninitialised again, as the tests that count on estimated widths require.
    ImGuiLayer::Shutdown();
}
