// Anchors, pivots and the canvas scaler: where rectangles land on screens of different sizes,
// and how the Transform and the RectTransform fields stay two views of one place.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UILayout.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using hopscape_test::UITest;

namespace {

// Compares the four numbers one by one, with EXPECT so that a wrong x does not hide a wrong
// height. A failure is reported from inside this helper, so "what" has to say which rectangle it
// was.
void ExpectRect(const UIRect& actual, const UIRect& expected, const std::string& what) {
    constexpr float tol = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.width, expected.width, tol) << what;
    EXPECT_NEAR(actual.height, expected.height, tol) << what;
}

class Layout : public UITest {};

}  // namespace

// At a match of 0.5 the blend of logarithms comes to the geometric mean of the two ratios: for
// 1280x1024 that is sqrt(0.6667 * 0.9481), about 0.7951. A plain average would give 0.8074, far
// outside the tolerance of 1e-5.
TEST(CanvasScalerMaths, BlendsWidthAndHeightRatiosOnALogScale) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // Reference 1920x1080. A 4:3 screen of 1280x1024 is 2/3 as wide and 0.948 as tall.
    const Case cases[] = {
        {{1920, 1080}, 0.0f, 1.0f},
        {{1920, 1080}, 1.0f, 1.0f},
        {{960, 540}, 0.5f, 0.5f},
        {{1280, 1024}, 0.0f, 2.0f / 3.0f},
        {{1280, 1024}, 1.0f, 1024.0f / 1080.0f},
        {{1280, 1024}, 0.5f, std::sqrt((2.0f / 3.0f) * (1024.0f / 1080.0f))},
        {{1280, 1024}, 7.0f, 1024.0f / 1080.0f},  // match is clamped to 0..1
    };
    // ComputeScale gets the screen as an argument, so a bare scaler without a canvas or a layout
    // pass is enough here.
    CanvasScaler scaler;
    scaler.referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScale(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In this mode the screen and the reference no longer count: the match of 7 left over from the
    // loop would otherwise give 100/1080 on this screen.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ComputeScale({100, 100}), 2.0f);
}

TEST(CanvasScalerMaths, UnusableSettingsFallBackToOneAndSaySo) {
    // The capture has to exist before ComputeScale runs, or the warning would be logged with
    // nothing there to record it.
    LogCapture capture;
    CanvasScaler scaler;
    scaler.referenceResolution = {0, 1080};
    EXPECT_EQ(scaler.ComputeScale({1280, 720}), 1.0f);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning,
                                  "CanvasScaler reference resolution must be positive; using scale 1"));
    scaler.referenceResolution = {1920, 1080};
    // With valid settings a 0x0 screen still gives ratios of 0, which have no finite logarithm;
    // the result has to be a usable 1 and not 0.
    EXPECT_EQ(scaler.ComputeScale({0, 0}), 1.0f) << "no screen yet";
}

// The expected numbers are worked out in canvas units and then multiplied by the scale. The
// top-right case on 1920x1440: the canvas is 1280x960 units, the pivot sits at (1270, 950), the
// lower-left corner at (1170, 900), and times 1.5 that is (1755, 1350).
TEST_F(Layout, AnchorsAndPivotsPlaceRectanglesOnTwoScreenSizes) {
    struct Case {
        const char* name;
        // The size is added to the span between the anchors. With equal anchors it is the size
        // itself; stretched over 1280 units, -40 leaves 1240, a margin of 20 on each side.
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        UIRect at1280x720;   // scale 1, canvas 1280x720 units
        UIRect at1920x1440;  // width match: scale 1.5, canvas 1280x960 units
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100},
         {810, 645, 300, 150}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {15, 30, 150, 75}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1170, 660, 100, 50},
         {1755, 1350, 150, 75}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700},
         {30, 15, 1860, 1410}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, 5, 1280, 80}, {0, 7.5f, 1920, 120}},
        {"point anchor, top-left pivot",
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         {0, 1},
         {0, 0},
         {100, 100},
         {320, 440, 100, 100},
         {480, 930, 150, 150}},
    };
    GameObject* canvas = MakeCanvas({1280, 720}, 0);
    // Filled in the order of the cases, so rects[i] is checked against cases[i] after both passes.
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(c.name, canvas, c.pos, c.size);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rects.push_back(rt);
    }
    UISystem::Layout();
    for (size_t i = 0; i < rects.size(); ++i)
        ExpectRect(rects[i]->ScreenRect(), cases[i].at1280x720, cases[i].name);

    // Only the screen changes, no field of any rectangle. Matching the width gives 1920/1280 =
    // 1.5, where the height would have given 2, so the second set of numbers also shows which side
    // is matched.
    Device::SetScreenSize(1920, 1440);
    UISystem::Layout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.5f);
    for (size_t i = 0; i < rects.size(); ++i)
        ExpectRect(rects[i]->ScreenRect(), cases[i].at1920x1440, cases[i].name);
}

TEST_F(Layout, ChildrenFollowTheirParentsRectangleAndScale) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    RectTransform* button = MakeRect("Close", &panel->GetGameObject(), {-5, -5}, {40, 40});
    // The panel covers (440, 260) to (840, 460). Anchor and pivot both at its top-right corner put
    // the button's own top-right corner at (835, 455), which is 5 units in from each edge.
    button->anchorMin = button->anchorMax = button->pivot = {1, 1};  // inside the panel's top-right corner
    UISystem::Layout();
    ExpectRect(button->ScreenRect(), {795, 415, 40, 40}, "in the panel's corner");

    // A popup opening scales its root about the pivot: the button scales with it.
    panel->SetLocalScale({0.5f, 0.5f});
    // No field of the button is touched. Its corner was 195 right of and 95 above the panel's
    // pivot at (640, 360); halved, that is (737.5, 407.5), and the 20x20 button ends there.
    UISystem::Layout();
    ExpectRect(panel->ScreenRect(), {540, 310, 200, 100}, "half-size panel");
    ExpectRect(button->ScreenRect(), {717.5f, 387.5f, 20, 20}, "button shrinks toward the pivot");

    // A scale of 0 squeezes the whole branch into the panel's pivot, and such a transform has no
    // inverse to carry a screen point back into the element. The hit test must answer no instead
    // of working with infinities.
    panel->SetLocalScale({0, 0});
    UISystem::Layout();
    EXPECT_FALSE(button->ContainsScreenPoint({740, 410})) << "a flat element holds no point";
}

TEST_F(Layout, TransformAndAnchoredPositionAreTwoViewsOfOnePlace) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Label", canvas, {100, 50}, {10, 10});
    // The pass is what turns the fields into a Transform position: the centre of the screen (640,
    // 360) plus (100, 50).
    UISystem::Layout();
    // World space of a screen canvas is the screen.
    EXPECT_EQ(rt->GetTransform().Position(), Vector3(740, 410, 0));

    // A tween moving the local Y: the field follows at the next pass.
    rt->GetTransform().SetLocalPosition({100, -250, 0});
    // The pass has to notice that the Transform moved while the field did not, and copy the move
    // into the field. Anchors and pivots are central here, so the local position and
    // anchoredPosition are the same numbers.
    UISystem::Layout();
    EXPECT_EQ(rt->anchoredPosition, Vector2(100, -250));
    EXPECT_EQ(rt->ScreenRect().Center(), Vector2(740, 110));

    // Setting the field moves the Transform; when both changed, the field wins.
    rt->anchoredPosition = {0, 0};
    // The field went from (100, -250) to (0, 0) since the last pass, so both views have changed
    // and the 999s are overwritten.
    rt->GetTransform().SetLocalPosition({999, 999, 0});
    UISystem::Layout();
    EXPECT_EQ(rt->GetTransform().LocalPosition(), Vector3(0, 0, 0));

    // Placing by world position (a panel following a point on screen).
    rt->GetTransform().SetPosition({200, 300, 0});
    UISystem::Layout();
    EXPECT_EQ(rt->ScreenRect().Center(), Vector2(200, 300));

    // A resize keeps the anchored place, not the old pixel position.
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->anchoredPosition = {-100, 100};
    // This pass settles the new anchor at the old screen size, so that the resize is the only
    // change the next pass sees.
    UISystem::Layout();
    Device::SetScreenSize(1000, 720);
    UISystem::Layout();  // width match: scale 1000/1280
    float s = 1000.0f / 1280.0f;
    // The place is 100 units in from the right edge: 1000 - 100 * 0.78125 = 921.875, where the old
    // pixel position would have been 1180.
    EXPECT_NEAR(rt->ScreenRect().Center().x, 1000 - 100 * s, 1e-3f);
}

// The pivot is the middle of the left edge and lies at (640, 360). Relative to it the bottom-left
// corner is (0, -10); a quarter turn counterclockwise makes that (10, 0), so it lands at (650,
// 360). The bottom-right corner (200, -10) becomes (10, 200) and lands at (650, 560).
TEST_F(Layout, RotatedElementsTurnAboutTheirPivot) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Needle", canvas, {0, 0}, {200, 20});
    rt->pivot = {0, 0.5f};
    rt->SetLocalRotation(90);
    UISystem::Layout();
    auto corners = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(corners[0].x, 650, 1e-3f);
    EXPECT_NEAR(corners[0].y, 360, 1e-3f);
    EXPECT_NEAR(corners[3].x, 650, 1e-3f);
    EXPECT_NEAR(corners[3].y, 560, 1e-3f) << "the long side points up after a quarter turn";
    // The first point lies inside only after the turn, the second only before it, so a test
    // against the unrotated rectangle would fail both.
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 500}));
    EXPECT_FALSE(rt->ContainsScreenPoint({740, 360}));
}

TEST_F(Layout, InactiveBranchesAreLeftOutOfTheFrame) {
    GameObject* canvas = MakeCanvas();
    RectTransform* shown = MakeRect("Shown", canvas, {0, 0}, {10, 10});
    RectTransform* hidden = MakeRect("Hidden", canvas, {0, 0}, {10, 10});
    MakeRect("HiddenChild", &hidden->GetGameObject(), {0, 0}, {10, 10});
    hidden->GetGameObject().SetActive(false);
    CanvasFrame frame = UILayout::LayoutCanvas(*canvas->GetComponent<Canvas>(), {1280, 720});
    // The canvas is itself the first element, followed by Shown. HiddenChild is active in its own
    // right and is left out because its parent is not. ASSERT stops the test here, since the next
    // lines index into the list.
    ASSERT_EQ(frame.elements.size(), 2u);
    EXPECT_EQ(frame.elements[0].object.get(), canvas);
    EXPECT_EQ(frame.elements[1].object.get(), &shown->GetGameObject());
}

TEST_F(Layout, SafeAreaFitterKeepsClearOfTheInsets) {
    // The override is static and not tied to this test's objects, so the last line of the test
    // sets it back to 0.
    Settings::Override("device.safe_area_inset", "64");  // a notch of 64 px on both sides
    GameObject* canvas = MakeCanvas();
    RectTransform* safe = MakeRect("Safe", canvas, {30, 30}, {10, 10});
    safe->GetGameObject().AddComponent<SafeAreaFitter>();
    RectTransform* corner = MakeRect("Corner", &safe->GetGameObject(), {0, 0}, {50, 50});
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    UISystem::Layout();
    // The fitter replaces the position and size given to MakeRect: the width is 1280 - 2 * 64 =
    // 1152 and the 30s and 10s are gone. The child, placed after it, already uses the new corner
    // in the same pass.
    ExpectRect(safe->ScreenRect(), {64, 0, 1152, 720}, "safe rectangle");
    ExpectRect(corner->ScreenRect(), {64, 0, 50, 50}, "a child in its corner");

    safe->GetGameObject().GetComponent<SafeAreaFitter>()->conformX = false;
    UISystem::Layout();
    ExpectRect(safe->ScreenRect(), {0, 0, 1280, 720}, "x left full-screen");
    Settings::Override("device.safe_area_inset", "0");
}

// The layout keeps each object's element between passes: every kind of change made between two
// passes must still show in the second one, for the object changed and the ones below it.
TEST_F(Layout, EveryChangeBetweenPassesShowsInTheNextOne) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", &panel->GetGameObject(), {0, 0}, {10, 10});
    child->anchorMin = child->anchorMax = child->pivot = {0, 0};  // the panel's bottom-left corner
    RectTransform* sibling = MakeRect("Sibling", canvas, {100, 100}, {10, 10});
    Canvas& c = *canvas->GetComponent<Canvas>();
    // Passes run on this one canvas directly, each returning its own frame, while ScreenRect()
    // gives the place from the latest pass.
    auto layout = [&] { return UILayout::LayoutCanvas(c, {1280, 720}); };
    // Finds an element by its object, as positions in the list shift when siblings move or hide;
    // -1 means the object was left out of the frame.
    auto indexOf = [](const CanvasFrame& f, const GameObject* go) {
        for (size_t i = 0; i < f.elements.size(); ++i)
            if (f.elements[i].object.get() == go) return static_cast<int>(i);
        return -1;
    };
    CanvasFrame first = layout();
    ASSERT_EQ(first.elements.size(), 4u);
    ExpectRect(child->ScreenRect(), {440, 260, 10, 10}, "the child in the panel's corner");
    // Nothing changed in between, so this pass must give the same objects in the same order, with
    // equal places and alphas.
    CanvasFrame still = layout();
    ASSERT_EQ(still.elements.size(), first.elements.size());
    for (size_t i = 0; i < still.elements.size(); ++i) {
        EXPECT_EQ(still.elements[i].object.get(), first.elements[i].object.get());
        EXPECT_EQ(still.elements[i].toScreen.tx, first.elements[i].toScreen.tx);
        EXPECT_EQ(still.elements[i].alpha, first.elements[i].alpha);
    }

    panel->anchoredPosition = {100, 0};  // a field of the parent: the child moves with it
    layout();
    ExpectRect(child->ScreenRect(), {540, 260, 10, 10}, "after the panel's anchoredPosition");
    // The panel shrinks about its centre at x = 740, so its left edge moves from 540 to 640 and
    // takes the child along.
    panel->sizeDelta = {200, 200};
    layout();
    ExpectRect(child->ScreenRect(), {640, 260, 10, 10}, "after the panel's size");
    // Twice the size about the pivot (740, 360), the panel covers (540, 160) to (940, 560). The
    // child's fields are the same, yet it doubles to 20x20.
    panel->GetTransform().SetLocalScale({2, 2, 1});  // through the Transform, as a tween does
    layout();
    ExpectRect(child->ScreenRect(), {540, 160, 20, 20}, "after the panel's scale");
    child->sizeDelta = {30, 30};
    layout();
    ExpectRect(child->ScreenRect(), {540, 160, 60, 60}, "after the child's own size");

    // The group sits on the panel but is read through the child, which has none of its own: the
    // change has to travel down the branch.
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();  // a component added
    group->alpha = 0.5f;
    CanvasFrame dimmed = layout();
    EXPECT_FLOAT_EQ(dimmed.elements[indexOf(dimmed, &child->GetGameObject())].alpha, 0.5f);
    group->alpha = 0.25f;  // a field of that component
    group->interactable = false;
    CanvasFrame dimmer = layout();
    EXPECT_FLOAT_EQ(dimmer.elements[indexOf(dimmer, &child->GetGameObject())].alpha, 0.25f);
    EXPECT_FALSE(dimmer.elements[indexOf(dimmer, &child->GetGameObject())].interactable);
    // A disabled group counts for nothing, although its alpha is still 0.25.
    group->SetEnabled(false);
    CanvasFrame undimmed = layout();
    EXPECT_FLOAT_EQ(undimmed.elements[indexOf(undimmed, &child->GetGameObject())].alpha, 1.0f);

    sibling->SetAsFirstSibling();  // order
    CanvasFrame reordered = layout();
    EXPECT_LT(indexOf(reordered, &sibling->GetGameObject()), indexOf(reordered, &panel->GetGameObject()));
    panel->GetGameObject().SetActive(false);  // activity
    CanvasFrame hidden = layout();
    // Only the canvas and Sibling are left; the child goes with its panel.
    EXPECT_EQ(hidden.elements.size(), 2u);
    EXPECT_EQ(indexOf(hidden, &child->GetGameObject()), -1);
    panel->GetGameObject().SetActive(true);
    CanvasFrame shown = layout();
    EXPECT_EQ(shown.elements.size(), 4u);
    ExpectRect(child->ScreenRect(), {540, 160, 60, 60}, "back where it was");

    RectTransform* late = MakeRect("Late", &panel->GetGameObject(), {0, 0}, {10, 10});  // an object added
    EXPECT_NE(indexOf(layout(), &late->GetGameObject()), -1);
    // Destroyed at once, so the next pass must not meet it in anything kept from before. The four
    // left are the canvas, Sibling, the panel and Late.
    DestroyImmediate(&child->GetGameObject());  // and one removed
    CanvasFrame after = layout();
    EXPECT_EQ(after.elements.size(), 4u);
    EXPECT_NE(indexOf(after, &late->GetGameObject()), -1);
    // The scale is now 0.5: the panel's centre at (740, 360) units falls on (370, 180), and its
    // 200 units, doubled by its own scale, take up 200 pixels.
    UILayout::LayoutCanvas(c, {640, 360});  // another screen: everything again
    ExpectRect(panel->ScreenRect(), {270, 80, 200, 200}, "on half the screen");
}

// The lists of a pass have room for the objects the canvas had, shown or hidden; objects made
// later, past that room, are laid out in that pass and in every later one, as are the hidden
// ones when they come up.
TEST_F(Layout, ObjectsMadeOrShownAfterTheFirstPassAreLaidOutInEveryLaterPass) {
    GameObject* canvas = MakeCanvas();
    RectTransform* hidden = MakeRect("Hidden", canvas, {0, 0}, {100, 100});
    for (int i = 0; i < 8; ++i) MakeRect("Part", &hidden->GetGameObject(), {0, 0}, {10, 10});
    hidden->GetGameObject().SetActive(false);
    Canvas& c = *canvas->GetComponent<Canvas>();
    // The first pass sees ten objects and lays out one of them, the canvas. The list and its 40
    // rows made below are far more than that.
    ASSERT_EQ(UILayout::LayoutCanvas(c, {1280, 720}).elements.size(), 1u);

    RectTransform* list = MakeRect("List", canvas, {0, 0}, {400, 400});
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 40; ++i) {
        RectTransform* row = MakeRect("Row", &list->GetGameObject(), {0, 10.0f * i}, {10, 10});
        row->anchorMin = row->anchorMax = row->pivot = {0, 0};
        rows.push_back(row);
    }
    // More than one pass, because the first one meets the new objects and the later ones work with
    // what it kept.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        CanvasFrame frame = UILayout::LayoutCanvas(c, {1280, 720});
        ASSERT_EQ(frame.elements.size(), 42u);
        for (int i = 0; i < 40; ++i) {
            // The hidden branch takes up no places, though it comes before the list: the canvas is
            // 0, the list 1, and the rows start at 2.
            EXPECT_EQ(frame.elements[2 + i].object.get(), &rows[i]->GetGameObject());
            ExpectRect(rows[i]->ScreenRect(), {440, 160 + 10.0f * i, 10, 10}, "a row");
        }
    }
    // Showing Hidden adds itself and its 8 parts, 42 + 9 = 51, and pushes the list and its rows
    // further back, so the rows are no longer at 2 + i.
    hidden->GetGameObject().SetActive(true);
    list->anchoredPosition = {100, 0};
    for (int pass = 0; pass < 2; ++pass) {
        CanvasFrame frame = UILayout::LayoutCanvas(c, {1280, 720});
        EXPECT_EQ(frame.elements.size(), 51u);
        // Row 39 stands 390 above the list's bottom edge at 160, hence 550; x follows the list
        // from 440 to 540.
        ExpectRect(rows[39]->ScreenRect(), {540, 550, 10, 10}, "the last row, moved with its list");
    }
}
