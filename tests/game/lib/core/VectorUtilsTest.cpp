/*
 * Checks helpers that change some components of a vector and keep the rest, on a child under a
 * moved parent so that world and local space give different numbers. A component left out or
 * passed as nullopt keeps its old value. Positions, angles and scale are read back from the
 * transform, while a custom selector and a fake graphic show how often a value is written.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/lib/core/VectorUtils.h"
#include "tests/game/lib/core/FrameFixture.h"

using namespace engine;
using Bramble::VectorUtils;
using hopscape_test::FrameTest;

namespace {

constexpr float TOLERANCE = 1e-3f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// Angles compared around the circle, so 359.9999 and 0 are equal.
void ExpectSameAngles(const Vector3& actual, const Vector3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) {
        // The difference is brought below a full turn and then measured the shorter way round:
        // 359.9999 against 0 gives 359.9999 one way and 0.0001 the other.
        float d = std::fmod(std::fabs(actual[i] - expected[i]), 360.0f);
        EXPECT_LT(std::min(d, 360.0f - d), TOLERANCE) << what << " axis " << i << ": " << actual[i];
    }
}

// A child at local (1, 2, 3) under a parent at (10, 5, 0): world (11, 7, 3).
class VectorUtilsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        parent = &GameObject::Create("Parent")->GetTransform();
        parent->SetPosition({10, 5, 0});
        child = &GameObject::Create("Child", parent)->GetTransform();
        child->SetLocalPosition({1, 2, 3});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

// It has no base class, so SetA needs no more than GetColor and SetColor. The counter tells a
// write through SetColor from a direct change of the value.
struct FakeGraphic {
    Color GetColor() const { return value; }
    void SetColor(Color c) {
        value = c;
        ++writes;
    }
    Color value{0.2f, 0.4f, 0.6f, 1};
    int writes = 0;
};

}  // namespace

TEST_F(VectorUtilsTest, PositionsChangeOnlyTheGivenComponentsInTheirOwnSpace) {
    // The expected result is given in world space even for local changes: local x 4 under the
    // parent at 10 gives 14.
    struct Case {
        const char* what;
        std::function<void(Transform&)> set;
        Vector3 world;
    };
    const Case cases[] = {
        {"world y", [](Transform& t) { VectorUtils::SetPosition(t, std::nullopt, 0.0f); }, {11, 0, 3}},
        {"world x and z",
         [](Transform& t) { VectorUtils::SetPosition(t, -1.0f, std::nullopt, 9.0f); },
         {-1, 7, 9}},
        {"local x", [](Transform& t) { VectorUtils::SetLocalPosition(t, 4.0f); }, {14, 7, 3}},
        {"local all", [](Transform& t) { VectorUtils::SetLocalPosition(t, 0.0f, 0.0f, 0.0f); }, {10, 5, 0}},
        {"nothing given", [](Transform& t) { VectorUtils::SetPosition(t); }, {11, 7, 3}},
    };
    for (const Case& c : cases) {
        // Put back before each case, so no case starts from the result of the one before.
        child->SetLocalPosition({1, 2, 3});
        c.set(*child);
        ExpectNear(child->Position(), c.world, c.what);
    }
}

TEST_F(VectorUtilsTest, RotationSetsWorldAnglesAndKeepsTheMissingOnes) {
    // With the parent turned by 90, world and local yaw differ, so setting the wrong one would
    // show.
    parent->SetEulerAngles({0, 90, 0});
    child->SetEulerAngles({10, 20, 30});

    // A yaw of -90 reads back as 270 in the world, and 270 - 90 = 180 relative to the parent.
    VectorUtils::SetRotation(*child, std::nullopt, -90.0f);
    ExpectSameAngles(child->EulerAngles(), {10, 270, 30}, "yaw from a negative angle");
    ExpectSameAngles(child->LocalEulerAngles(), {10, 180, 30}, "the parent's yaw is taken off locally");

    // 370 is one turn and 10, and 720 is two turns and 0. The missing yaw stays at 270.
    VectorUtils::SetRotation(*child, 370.0f, std::nullopt, 720.0f);
    ExpectSameAngles(child->EulerAngles(), {10, 270, 0}, "angles beyond a turn");

    VectorUtils::SetRotation(*child);
    ExpectSameAngles(child->EulerAngles(), {10, 270, 0}, "nothing given");
}

TEST_F(VectorUtilsTest, SetVectorReadsAndWritesThroughTheSelector) {
    // The scale starts at 1 on each axis, so the y left out stays 1.
    VectorUtils::SetVector(*child, VectorUtils::LocalScale(), 2.0f, std::nullopt, 3.0f);
    ExpectNear(child->LocalScale(), {2, 1, 3}, "local scale");

    std::vector<Vector3> written;
    // Reading gives a fixed vector and writing only records, so the result (7, 0, 9) can come from
    // nowhere but the selector. The whole vector is written once, not once per component.
    VectorUtils::Selector recorder{[](const Transform&) { return Vector3(7, 8, 9); },
                                   [&](Transform&, const Vector3& v) { written.push_back(v); }};
    VectorUtils::SetVector(*child, recorder, std::nullopt, 0.0f);
    ASSERT_EQ(written.size(), 1u);
    ExpectNear(written[0], {7, 0, 9}, "custom selector");
}

TEST_F(VectorUtilsTest, SetAKeepsTheColourAndChangesOnlyAlpha) {
    Color c{0.1f, 0.2f, 0.3f, 1};
    VectorUtils::SetA(c, 0.25f);
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f, 0.25f));

    FakeGraphic graphic;
    VectorUtils::SetA(graphic, 0);
    EXPECT_EQ(graphic.value, Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(graphic.writes, 1) << "written back through the graphic, so it can redraw";
}
