/*
 * Checks how tagged text is split into styled runs and how labels placed in the world land on the
 * screen. The rich text test works on strings alone. The label tests put a camera and labels into
 * a fresh runtime and ask ComputePlacement for visibility, position, size and alpha, without
 * drawing a frame. The occluder is one function shared by all labels, so the test that sets it
 * also clears it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RichText.h"
#include "engine/render/WorldLabel.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {
class Labels : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A fixed screen size makes the expected pixels computable: the centre is at (640, 360).
        Device::SetScreenSize(1280, 720);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    WorldLabel* Label(const Vector3& at, const std::string& text = "Hi") {
        GameObject* go = GameObject::Create("Label");
        go->GetTransform().SetPosition(at);
        auto* l = go->AddComponent<WorldLabel>();
        l->text = text;
        return l;
    }
    Camera* camera = nullptr;
};
}  // namespace

TEST(RichText, ColourAndBoldTagsSplitALabelIntoRuns) {
    // Bold opens before the colour and closes after it, so the green "2" is bold too. The text
    // after both closing tags has neither style.
    auto runs = RichText::Parse("<b>CASH MULTI: x<color=#00FF00>2</color></b> left");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "CASH MULTI: x");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(runs[1].text, "2");
    // The colour of a run is optional and is read through a dereference. Six hex digits carry no
    // alpha, so it comes out as 1.
    EXPECT_EQ(*runs[1].color, Color(0, 1, 0, 1));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, " left");
    EXPECT_FALSE(runs[2].bold);
    // Named colours and eight-digit hex colours count as tags as well, and the line break between
    // tags is kept.
    EXPECT_EQ(RichText::StripTags("<color=red>R</color><color=#FF000080>r</color>\n<b>2</b>"), "Rr\n2");
}

TEST_F(Labels, LabelsShowInFrontWithinTheirDistanceAndShrinkWithIt) {
    WorldLabel* near = Label({0, 0, 5});
    WorldLabel* far = Label({0, 0, 25});
    WorldLabel::Placement pn = near->ComputePlacement(*camera);
    WorldLabel::Placement pf = far->ComputePlacement(*camera);
    ASSERT_TRUE(pn.visible);
    ASSERT_TRUE(pf.visible);
    // A point straight ahead of the camera projects to the middle of the screen.
    EXPECT_NEAR(pn.screen.x, 640, 1e-2f);
    EXPECT_NEAR(pn.screen.y, 360, 1e-2f);
    EXPECT_GT(pn.pixelSize, pf.pixelSize);
    EXPECT_GE(pf.pixelSize, far->minPixelSize);

    struct Case {
        Vector3 at;
        const char* why;
    } hidden[] = {
        {{0, 0, -5}, "behind the camera"},
        {{0, 0, 31}, "beyond 30 m"},
        {{0, 0, 0.1f}, "inside the near plane"},
        {{200, 0, 10}, "far off to the side"},
    };
    // Each position breaks one condition. With the default maxDistance of 30, a label at 31 is
    // just past the limit.
    for (const Case& c : hidden) EXPECT_FALSE(Label(c.at)->ComputePlacement(*camera).visible) << c.why;
    EXPECT_FALSE(Label({0, 0, 5}, "")->ComputePlacement(*camera).visible) << "empty text";
    WorldLabel* wide = Label({0, 0, 50});
    // At 50 m the default limit would hide this label, so the limit is raised before the placement
    // is computed.
    wide->maxDistance = 60;
    EXPECT_TRUE(wide->ComputePlacement(*camera).visible);
}

TEST_F(Labels, LabelsFadeOutTowardTheirDistanceAndHideBehindSolidThings) {
    struct Case {
        float z;
        float alphaMin, alphaMax;
    };
    // maxDistance 30: the last 6 m fade.
    for (const Case& c : {Case{10, 1, 1}, Case{24, 1, 1}, Case{27, 0.45f, 0.55f}, Case{29.7f, 0.0f, 0.1f}}) {
        // With a straight-line fade, alpha is (30 - z) / 6 over the last stretch: 1 at 24 m, 0.5
        // at 27 m and 0.05 at 29.7 m, where the label still counts as visible.
        WorldLabel::Placement p = Label({0, 0, c.z})->ComputePlacement(*camera);
        EXPECT_TRUE(p.visible) << c.z;
        EXPECT_GE(p.alpha, c.alphaMin) << c.z;
        EXPECT_LE(p.alpha, c.alphaMax) << c.z;
    }

    // A wall across z = 8 between the camera (at the origin, looking along +z) and far labels.
    std::vector<Vector3> asked;
    WorldLabel::occluder = [&](const Vector3& eye, const Vector3& point) {
        asked.push_back(point);
        // True means blocked. With the eye at z = 0, the label at 12 lies behind the wall and the
        // one at 5 does not.
        return eye.z < 8 && point.z > 8;
    };
    WorldLabel* before = Label({0, 0, 5});
    WorldLabel* behind = Label({0, 0, 12});
    WorldLabel* always = Label({0, 0, 14});
    always->depthTest = false;
    WorldLabel* outside = Label({0, 0, 40});
    EXPECT_TRUE(before->ComputePlacement(*camera).visible);
    EXPECT_FALSE(behind->ComputePlacement(*camera).visible);
    EXPECT_TRUE(always->ComputePlacement(*camera).visible) << "a label without depth test shows through";
    EXPECT_FALSE(outside->ComputePlacement(*camera).visible);
    // The two are the labels at 5 and 12. The one without a depth test skips the question, and the
    // one at 40 m is already ruled out by distance.
    EXPECT_EQ(asked.size(), 2u) << "only labels that would otherwise show ask the scene";
    // The occluder outlives this test and refers to a local vector, so it must be cleared before
    // the function returns.
    WorldLabel::occluder = nullptr;
    EXPECT_TRUE(behind->ComputePlacement(*camera).visible);
}
