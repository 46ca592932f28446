/*
 * Builds small scenes around an Atmosphere and checks what it writes into the shared
 * RenderSettings. A camera's position picks the nearest anchor, the anchor names a look by index,
 * and a frame copies or eases that look into the settings and the scene's Light. RenderSettings is
 * global state, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Atmospheres : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::Reset();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        // Reset comes after the base teardown, so whatever that leaves in the settings is wiped
        // too.
        RenderSettings::Reset();
    }

    // Fog, horizon and sun share one colour, so a single channel is enough to tell which look is
    // showing.
    static AtmosphereLook Look(const Color& fog, float cover) {
        AtmosphereLook l;
        l.fogColor = fog;
        l.skyHorizonColor = fog;
        l.cloudCover = cover;
        l.fogEndDistance = 300;
        l.sunColor = fog;
        l.sunIntensity = 0.5f;
        return l;
    }

    Camera* MakeCamera(const Vector3& at) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition(at);
        return go->AddComponent<Camera>();
    }

    // Two zones: red round the origin, blue 100 m along +z.
    Atmosphere* MakeZones() {
        GameObject* go = GameObject::Create("Atmosphere");
        auto* a = go->AddComponent<Atmosphere>();
        a->looks = {Look(Color(1, 0, 0), 0.2f), Look(Color(0, 0, 1), 0.8f)};
        // Each anchor is a position and an index into looks. At z = 90 the last anchor is 10 m
        // away along z and the middle one 40 m, so look 1 wins.
        a->anchors = {{Vector3(0, 0, 0), 0}, {Vector3(0, 0, 50), 0}, {Vector3(0, 0, 100), 1}};
        a->blendTime = 1;
        return a;
    }
};

}  // namespace

TEST_F(Atmospheres, TheLookNearTheCameraIsShownAtOnceAndGoesWithItsAtmosphere) {
    GameObject* sunObject = GameObject::Create("Sun");
    Light* sun = sunObject->AddComponent<Light>();
    MakeCamera({0, 2, 95});
    Atmosphere* a = MakeZones();
    Frames(1);
    const RenderSettings& rs = RenderSettings::Current();
    EXPECT_EQ(rs.fogColor, Color(0, 0, 1)) << "the nearest anchor is the blue zone's";
    EXPECT_FLOAT_EQ(rs.cloudCover, 0.8f);
    EXPECT_FLOAT_EQ(rs.fogEndDistance, 300);
    EXPECT_EQ(sun->color, Color(0, 0, 1)) << "the scene's sun takes the look's colour";
    EXPECT_FLOAT_EQ(sun->intensity, 0.5f);

    Destroy(&a->GetGameObject());
    Frames(1);
    EXPECT_EQ(RenderSettings::Current().fogColor, RenderSettings{}.fogColor)
        << "a scene without an atmosphere gets the default sky back";
}

TEST_F(Atmospheres, WalkingIntoTheNextZoneEasesTheSkyOverTheSameTimeAtAnyFrameRate) {
    Camera* camera = MakeCamera({0, 2, 0});
    Atmosphere* a = MakeZones();
    Frames(1);
    EXPECT_EQ(RenderSettings::Current().fogColor, Color(1, 0, 0));

    camera->GetTransform().SetPosition({0, 2, 90});
    Frames(1);
    // Red has no blue and the second look has full blue, so the blue channel reads directly as the
    // blend weight.
    float firstStep = RenderSettings::Current().fogColor.b;
    EXPECT_GT(firstStep, 0.0f) << "the new zone's look starts to show";
    EXPECT_LT(firstStep, 0.2f) << "but does not jump in";

    // Half a second of easing at 30 and at 120 frames a second ends at the same place.
    auto blendAfterHalfASecond = [&](float dt) {
        camera->GetTransform().SetPosition({0, 2, 0});
        // Long enough to settle back on red, so both measurements start from the same colour.
        Frames(600);
        camera->GetTransform().SetPosition({0, 2, 90});
        // Adding 0.5 rounds to the nearest frame count before the cast truncates: 15 frames at
        // 1/30, 60 at 1/120.
        Frames(static_cast<int>(0.5f / dt + 0.5f), dt);
        return RenderSettings::Current().fogColor.b;
    };
    float at30 = blendAfterHalfASecond(1.0f / 30), at120 = blendAfterHalfASecond(1.0f / 120);
    EXPECT_NEAR(at30, at120, 0.01f);
    EXPECT_GT(at30, 0.6f);
    Frames(600);
    EXPECT_NEAR(RenderSettings::Current().fogColor.b, 1.0f, 1e-3f);
    EXPECT_NEAR(a->Current().cloudCover, 0.8f, 1e-3f);
}

TEST_F(Atmospheres, BadAnchorsFallBackToTheFirstLookAndNoLooksChangeNothing) {
    GameObject* go = GameObject::Create("Atmosphere");
    auto* a = go->AddComponent<Atmosphere>();
    EXPECT_EQ(a->LookAt({0, 0, 0}), nullptr);
    Frames(1);
    EXPECT_EQ(RenderSettings::Current().fogColor, RenderSettings{}.fogColor);

    a->looks = {Look(Color(1, 0, 0), 0.1f), Look(Color(0, 1, 0), 0.1f)};
    // With two looks only indices 0 and 1 are valid; 7 lies past the end and -1 before the start.
    // Each is the nearest anchor for one of the queries below.
    a->anchors = {{Vector3(0, 0, 0), 7}, {Vector3(0, 0, 40), -1}};
    EXPECT_EQ(a->LookAt({0, 0, 1})->fogColor, Color(1, 0, 0));
    EXPECT_EQ(a->LookAt({0, 0, 39})->fogColor, Color(1, 0, 0));
    a->anchors.clear();
    EXPECT_EQ(a->LookAt({0, 0, 500})->fogColor, Color(1, 0, 0))
        << "without anchors the first look holds everywhere";
}
