#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderFrame.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Frames : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RenderSettings::Reset();
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();  // at the origin, looking along +z
    }
    MeshRenderer* Cube(const std::string& name, const Vector3& at, float fade = 1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        MaterialPropertyBlock block;
        block.SetFloat(PROPERTY_FADE, fade);
        r->SetPropertyBlock(block);
        return r;
    }
    static std::vector<std::string> Names(const RenderFrame& f, const std::vector<int>& order) {
        std::vector<std::string> names;
        for (int i : order) names.push_back(f.items[i].renderer->Name());
        return names;
    }
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> all;
};

}  // namespace

TEST_F(Frames, OpaqueDrawsNearFirstSeeThroughFarFirstAndFadedOutNotAtAll) {
    all = {Cube("FarSolid", {0, 0, 30}), Cube("NearSolid", {0, 0, 5}), Cube("NearGlass", {1, 0, 8}, 0.5f),
           Cube("FarGlass", {-1, 0, 20}, 0.3f), Cube("Gone", {0, 1, 10}, 0.0f)};
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"NearSolid", "FarSolid"}));
    EXPECT_EQ(Names(f, f.transparent), (std::vector<std::string>{"FarGlass", "NearGlass"}));
    EXPECT_GE(f.culled, 1) << "a fade of 0 is not drawn";
}

TEST_F(Frames, OnlyLiveRenderersInViewAreDrawn) {
    all = {Cube("Ahead", {0, 0, 10}), Cube("Behind", {0, 0, -10}), Cube("Disabled", {0, 0, 12}),
           Cube("Inactive", {0, 0, 14}), Cube("FarLeft", {-200, 0, 10})};
    all[2]->SetEnabled(false);
    all[3]->GetGameObject().SetActive(false);
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"Ahead"}));
    // Out of view but within the shadow map's reach, a box still throws its shadow.
    int casters = 0;
    for (const DrawItem& item : f.items) casters += item.inShadowRange ? 1 : 0;
    EXPECT_GE(casters, 1);

    RenderFrame none = BuildRenderFrame(nullptr, 640, 480);
    EXPECT_TRUE(none.opaque.empty()) << "without a camera only the sky shows";
    EXPECT_FALSE(none.shadows);
}

TEST_F(Frames, TheSceneLightBeatsTheStandInSun) {
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    EXPECT_NEAR(Vector3::Dot(f.light.direction, RenderSettings::Current().sunDirection.Normalized()), 1,
                1e-5f);
    GameObject* go = GameObject::Create("Sun");
    go->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    auto* light = go->AddComponent<Light>();
    light->intensity = 1.5f;
    light->shadows = false;
    f = BuildRenderFrame(camera, 640, 480);
    EXPECT_NEAR(f.light.direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(f.light.intensity, 1.5f);
    EXPECT_FALSE(f.shadows);
}

TEST_F(Frames, ParticlesBecomeSpritesSortedFarFirst) {
    GameObject* near = GameObject::Create("NearFx");
    near->GetTransform().SetPosition({0, 0, 4});
    GameObject* far = GameObject::Create("FarFx");
    far->GetTransform().SetPosition({0, 0, 40});
    for (GameObject* go : {near, far}) {
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->preset = ParticlePreset::SkinChangePuff;
        fx->Play();
        fx->Simulate(0.05f);
    }
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    ASSERT_FALSE(f.sprites.empty());
    EXPECT_GT(f.sprites.front().depth, 30);
    EXPECT_LT(f.sprites.back().depth, 10);
    for (const SpriteItem& s : f.sprites) EXPECT_FALSE(s.additive) << "a puff covers, it does not glow";
}
