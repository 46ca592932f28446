/*
 * Checks how per-renderer property blocks override material values. A block stores colours and
 * floats under integer ids that Shader hands out for names; MeshRenderer keeps a block, and
 * Surface merges it over the material into the values to draw with. The last test turns to the
 * mesh and world bounds of a renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {
class Renderers : public RuntimeTest {};
}  // namespace

TEST(PropertyBlocks, IdsAreStableAndNamesAndIdsReachTheSameValue) {
    int color = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_EQ(MaterialPropertyBlock::PropertyToID("_Color"), color);
    EXPECT_NE(Shader::PropertyToID("_Fade"), color);
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
    // An id that was never handed out gives an empty name rather than an error.
    EXPECT_EQ(Shader::PropertyName(-5), "");

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Color(1, 0, 0, 1));
    // Written by id and read back by name below, while the colour goes the other way round.
    block.SetFloat(Shader::PropertyToID("_Fade"), 0.25f);
    EXPECT_EQ(block.GetColor(color), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(block.GetFloat("_Fade"), 0.25f);
    block.SetFloat("_Fade", 0.75f);  // overwrites, does not add
    EXPECT_FLOAT_EQ(block.GetFloat("_Fade"), 0.75f);
    // Colours and floats are kept apart; unset values read as clear and 0.
    EXPECT_FALSE(block.HasFloat(color));
    EXPECT_FLOAT_EQ(block.GetFloat("_Color"), 0.0f);
    EXPECT_EQ(block.GetColor("_Fade"), Color::Clear());
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Renderers, TheBlockReplacesTheMaterialValuesAndFadeDecidesThePass) {
    GameObject* go = GameObject::Create("Cube");
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = Material::Create("Red", Color(1, 0, 0, 1));
    r->material->scaleTile = 0.04f;
    r->material->tilePattern = TilePattern::Lava;
    r->material->flowSpeed = 0.5f;
    // No block is set yet, so this shows the material's values alone.
    SurfaceParams plain = r->Surface();
    EXPECT_EQ(plain.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(plain.scaleTile, 0.04f);
    EXPECT_EQ(plain.tilePattern, TilePattern::Lava) << "the pattern and its flow are the material's";
    EXPECT_FLOAT_EQ(plain.flowSpeed, 0.5f);
    EXPECT_FALSE(plain.transparent);

    // Fade picks the pass: 1 is opaque, anything lower is transparent, and 0 is also invisible.
    // The value is clamped first, so -3 behaves like 0. NaN has no place in the range and counts
    // as 1, which keeps a broken value from hiding the object.
    struct Case {
        float fade;
        bool transparent, invisible;
        float effectiveFade;
    } cases[] = {
        {1.0f, false, false, 1.0f},
        {0.5f, true, false, 0.5f},
        {0.0f, true, true, 0.0f},
        {-3.0f, true, true, 0.0f},                                      // below the range: clamped
        {std::numeric_limits<float>::quiet_NaN(), false, false, 1.0f},  // broken value: fully shown
    };
    for (const Case& c : cases) {
        // A fresh block in each round carries the fade only, so the colour must come through from
        // the material.
        MaterialPropertyBlock block;
        block.SetFloat(PROPERTY_FADE, c.fade);
        r->SetPropertyBlock(block);
        SurfaceParams s = r->Surface();
        EXPECT_EQ(s.transparent, c.transparent) << c.fade;
        EXPECT_EQ(s.invisible, c.invisible) << c.fade;
        EXPECT_FLOAT_EQ(s.fade, c.effectiveFade);
        EXPECT_EQ(s.color, Color(1, 0, 0, 1)) << "the colour still comes from the material";
    }
}

TEST_F(Renderers, ReadModifyWriteKeepsTheOtherProperties) {
    // How a shared block is used: read the renderer's block, change one value, write it back.
    GameObject* go = GameObject::Create("Cube");
    auto* r = go->AddComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    block.SetColor(PROPERTY_COLOR, Color(0, 1, 0, 1));
    block.SetFloat(PROPERTY_EMISSIVE_INTENSITY, 0.5f);
    r->SetPropertyBlock(block);

    MaterialPropertyBlock shared;
    shared.SetFloat(PROPERTY_FADE, 0.1f);  // left over from another renderer
    // Reading replaces the whole content of the target instead of merging into it. Otherwise the
    // stale fade of 0.1 would survive and be written back to this renderer.
    r->GetPropertyBlock(shared);
    shared.SetFloat(PROPERTY_SCALE_TILE, 0.08f);
    // Writing replaces the renderer's whole block, so the colour and emissive intensity survive
    // only because they were read first.
    r->SetPropertyBlock(shared);

    SurfaceParams s = r->Surface();
    EXPECT_EQ(s.color, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(s.emissiveIntensity, 0.5f);
    EXPECT_FLOAT_EQ(s.scaleTile, 0.08f);
    EXPECT_FLOAT_EQ(s.fade, 1.0f) << "reading replaced the shared block's stale values";
    // Setting an empty block is the way to remove the override; the renderer then reports having
    // none.
    r->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(r->HasPropertyBlock());
    EXPECT_EQ(r->Surface().color, Color::White()) << "no material: the default white";
}

TEST_F(Renderers, CustomMeshesDrawOnlyWithAMeshAndBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("Thing");
    go->GetTransform().SetPosition({5, 0, 0});
    go->GetTransform().SetLocalScale({2, 4, 1});
    auto* r = go->AddComponent<MeshRenderer>();
    r->meshKind = MeshKind::Custom;
    // A custom kind has no shared primitive to fall back on, so nothing is resolved until SetMesh
    // supplies one.
    EXPECT_EQ(r->ResolvedMesh(), nullptr);
    r->SetMesh(Mesh::Box());
    ASSERT_NE(r->ResolvedMesh(), nullptr);
    // The unit box scaled by (2, 4, 1) and moved to x = 5.
    Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.center.x, 5, 1e-5f);
    EXPECT_NEAR(b.size().x, 2, 1e-5f);
    EXPECT_NEAR(b.size().y, 4, 1e-5f);
    go->GetTransform().SetEulerAngles({0, 0, 90});  // turned on its side: x and y swap
    // Bounds stay aligned to the world axes and are worked out again from the transform: half
    // sizes (1, 2) turned by 90 degrees become (2, 1), so the size is 4 by 2.
    b = r->WorldBounds();
    EXPECT_NEAR(b.size().x, 4, 1e-4f);
    EXPECT_NEAR(b.size().y, 2, 1e-4f);
}
