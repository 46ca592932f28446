// The quality presets reach the picture: shadows, how far the world is drawn, the fog, and how
// many sparks an effect makes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

// The quality level and the render settings are static state that outlives a test, so both are
// reset before each one. The level is reset again afterwards, ahead of the base teardown, so a low
// preset chosen here does not leak into the next test.
class Quality : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::Reset();
        QualitySettings::Reset();
    }
    void TearDown() override {
        QualitySettings::Reset();
        RuntimeTest::TearDown();
    }
    // Returns the peak number of live particles, not the total emitted. The level is set before
    // the effect is created, and the fixed seed leaves the level as the only difference between
    // two calls. The level stays set when it returns.
    static size_t MostSparks(int level) {
        QualitySettings::SetQualityLevel(level);
        GameObject* go = GameObject::Create("Fx");
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->preset = ParticlePreset::WinFirework;
        fx->seed = 9;
        fx->Play();
        size_t most = 0;
        // Steps of 1/60 s, at most 600 of them, bound the run to 10 simulated seconds even if the
        // effect never stops playing.
        for (int i = 0; i < 600 && fx->IsPlaying(); ++i) {
            fx->Simulate(1.0f / 60.0f);
            most = std::max(most, fx->Particles().size());
        }
        DestroyImmediate(go);
        return most;
    }
};

}  // namespace

TEST_F(Quality, EachLevelBoundsShadowsDistanceAndFog) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->farClipPlane = 500;
    struct Case {
        int level;
        bool shadows;
        float farClip, fogEnd;
    };
    // The camera asks for 500. Level 0 pulls that in to 140 and ends the fog at the same distance,
    // so the cut-off is hidden; levels 1 and 2 keep 500, with the fog closed by 220.
    for (Case c : {Case{0, false, 140, 140}, Case{1, true, 500, 220}, Case{2, true, 500, 220}}) {
        SCOPED_TRACE(c.level);
        QualitySettings::SetQualityLevel(c.level);
        RenderFrame f = BuildRenderFrame(camera, 640, 480);
        EXPECT_EQ(f.shadows, c.shadows);
        EXPECT_FLOAT_EQ(f.farClip, c.farClip);
        EXPECT_FLOAT_EQ(f.settings.fogEndDistance, c.fogEnd) << "the fog closes before the world ends";
        EXPECT_LE(f.settings.fogStartDistance, f.settings.fogEndDistance);
    }
    EXPECT_LT(QualitySettings::Preset(0).msaa, QualitySettings::Preset(1).msaa);
    EXPECT_LT(QualitySettings::Preset(1).shadowMapSize, QualitySettings::Preset(2).shadowMapSize);
}

TEST_F(Quality, TheLowLevelMakesFewerSparksAndCheapChangesWaitForAnExpensiveOne) {
    size_t low = MostSparks(0);
    size_t medium = MostSparks(1);
    EXPECT_LT(low * 2, medium) << low << " vs " << medium;
    EXPECT_GT(low, 0u);

    // MostSparks(1) left level 1 active. Passing false holds back the costly part of the change,
    // so the shadow map keeps level 1's size until the next call passes true.
    QualitySettings::SetQualityLevel(2, false);
    EXPECT_EQ(QualitySettings::Current().shadowMapSize, QualitySettings::Preset(1).shadowMapSize)
        << "no reallocation without leave";
    QualitySettings::SetQualityLevel(2, true);
    EXPECT_EQ(QualitySettings::Current().shadowMapSize, QualitySettings::Preset(2).shadowMapSize);
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::CurrentLevel(), 2) << "clamped";
}
