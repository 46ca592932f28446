/*
 * Builds small scenes of primitives and checks the RenderFrame that BuildRenderFrame gathers from
 * them: what is listed, in which order and in which batches, without looking at pixels. A frame
 * keeps its surfaces in items; the opaque, transparent, opaqueDraws and shadowDraws lists hold
 * indices into it, and a batch is a run of one such list. The fixture's camera stands at the
 * origin and looks along +z, so an object's z is its depth. Scene changes show only in a frame
 * built after them.
 */
#include <gtest/gtest.h>

#include <algorithm>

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
    // The fade decides which list the box lands in: 1 is opaque, a value between 0 and 1 is
    // see-through, and 0 leaves it undrawn. A renderer is a box unless its meshKind is changed,
    // which the batching tests rely on.
    MeshRenderer* Cube(const std::string& name, const Vector3& at, float fade = 1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        MaterialPropertyBlock block;
        block.SetFloat(PROPERTY_FADE, fade);
        r->SetPropertyBlock(block);
        return r;
    }
    // Turns a list of indices into object names, keeping the list's order, so that a failed
    // comparison reads as a draw order.
    static std::vector<std::string> Names(const RenderFrame& f, const std::vector<int>& order) {
        std::vector<std::string> names;
        for (int i : order) names.push_back(f.items[i].renderer->Name());
        return names;
    }
    Camera* camera = nullptr;
    // Filled in creation order, so a test can reach a renderer by its position in the list it
    // wrote.
    std::vector<MeshRenderer*> all;
};

}  // namespace

TEST_F(Frames, OpaqueDrawsNearFirstSeeThroughFarFirstAndFadedOutNotAtAll) {
    all = {Cube("FarSolid", {0, 0, 30}), Cube("NearSolid", {0, 0, 5}), Cube("NearGlass", {1, 0, 8}, 0.5f),
           Cube("FarGlass", {-1, 0, 20}, 0.3f), Cube("Gone", {0, 1, 10}, 0.0f)};
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    // Near first lets the depth test reject hidden pixels early: 5 comes before 30. Blending needs
    // the opposite, because a see-through surface must be laid over what is behind it: 20 comes
    // before 8.
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"NearSolid", "FarSolid"}));
    EXPECT_EQ(Names(f, f.transparent), (std::vector<std::string>{"FarGlass", "NearGlass"}));
    EXPECT_GE(f.culled, 1) << "a fade of 0 is not drawn";
}

TEST_F(Frames, OnlyLiveRenderersInViewAreDrawn) {
    all = {Cube("Ahead", {0, 0, 10}), Cube("Behind", {0, 0, -10}), Cube("Disabled", {0, 0, 12}),
           Cube("Inactive", {0, 0, 14}), Cube("FarLeft", {-200, 0, 10})};
    // Two ways to be switched off are covered: the component alone, and the whole object that
    // carries it. Both boxes stand in plain view at 12 and 14, so only the switch can keep them
    // out.
    all[2]->SetEnabled(false);
    all[3]->GetGameObject().SetActive(false);
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"Ahead"}));
    // Out of view but within the shadow map's reach, a box still throws its shadow.
    int casters = 0;
    for (const DrawItem& item : f.items) casters += item.inShadowRange ? 1 : 0;
    EXPECT_GE(casters, 1);

    // A null camera is valid input and gives an empty frame without shadows.
    RenderFrame none = BuildRenderFrame(nullptr, 640, 480);
    EXPECT_TRUE(none.opaque.empty()) << "without a camera only the sky shows";
    EXPECT_FALSE(none.shadows);
}

TEST_F(Frames, TheSceneLightBeatsTheStandInSun) {
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    // With no Light in the scene, the direction comes from the render settings. The dot product of
    // two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(f.light.direction, RenderSettings::Current().sunDirection.Normalized()), 1,
                1e-5f);
    GameObject* go = GameObject::Create("Sun");
    go->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    auto* light = go->AddComponent<Light>();
    light->intensity = 1.5f;
    light->shadows = false;
    // The frame is a snapshot, so it has to be built again before the new light can appear in it.
    f = BuildRenderFrame(camera, 640, 480);
    EXPECT_NEAR(f.light.direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(f.light.intensity, 1.5f);
    // The light's own flag is enough to turn shadows off for the frame, whatever the quality level
    // allows.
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
        // One short step gives the effect particles while they are still close to their emitter.
        // The limits of 30 and 10 below leave room for that spread around the depths 40 and 4.
        fx->Simulate(0.05f);
    }
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    ASSERT_FALSE(f.sprites.empty());
    EXPECT_GT(f.sprites.front().depth, 30);
    EXPECT_LT(f.sprites.back().depth, 10);
    for (const SpriteItem& s : f.sprites) EXPECT_FALSE(s.additive) << "a puff covers, it does not glow";
}

namespace {

// A batch as its names, in draw order.
std::vector<std::vector<std::string>> BatchNames(const RenderFrame& f, const std::vector<DrawBatch>& batches,
                                                 const std::vector<int>& draws) {
    std::vector<std::vector<std::string>> out;
    for (const DrawBatch& b : batches) {
        out.emplace_back();
        // A batch's range counts positions in the draws list, not in items, so each name takes two
        // lookups.
        for (int i = b.first; i < b.first + b.count; ++i)
            out.back().push_back(f.items[draws[i]].renderer->Name());
    }
    return out;
}

// Colour is part of what keeps batches apart: two boxes painted differently share a mesh but not a
// draw.
void Paint(MeshRenderer* r, const Color& c) {
    MaterialPropertyBlock block;
    block.SetColor(PROPERTY_COLOR, c);
    r->SetPropertyBlock(block);
}

}  // namespace

TEST_F(Frames, OpaqueSurfacesOfOneMeshAndMaterialAreOneBatchNearestFirst) {
    const Color red(1, 0, 0), blue(0, 0, 1);
    all = {Cube("RedFar", {0, 0, 40}),     Cube("RedNear", {1, 0, 6}),   Cube("BlueMid", {-1, 0, 12}),
           Cube("RedMid", {0, 1, 20}),     Cube("Mirrored", {0, -1, 9}), Cube("Sphere", {2, 0, 15}),
           Cube("Shadowless", {-2, 0, 25})};
    // By depth the boxes and the sphere stand at 6, 9, 12, 15, 20, 25 and 40. The three plain red
    // boxes at 6, 20 and 40 form one batch, placed first because its nearest member is at 6, so
    // RedFar at 40 is drawn before Mirrored at 9. The depth buffer makes that harmless for opaque
    // surfaces.
    for (int i : {0, 1, 3, 4, 6}) Paint(all[i], red);
    Paint(all[2], blue);
    Paint(all[5], red);
    all[5]->meshKind = MeshKind::Sphere;
    // A negative scale on one axis reverses the triangles' winding, so this box needs the opposite
    // culling and cannot share a draw with the other red ones.
    all[4]->GetTransform().SetLocalScale({-1, 1, 1});
    all[6]->receiveShadows = false;
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    // One batch per mesh, surface, winding and shadow receiving; the batches by their nearest draw.
    EXPECT_EQ(BatchNames(f, f.opaqueBatches, f.opaqueDraws),
              (std::vector<std::vector<std::string>>{
                  {"RedNear", "RedMid", "RedFar"}, {"Mirrored"}, {"BlueMid"}, {"Sphere"}, {"Shadowless"}}));
    EXPECT_EQ(f.opaqueBatches[0].mesh, Mesh::Primitive(MeshKind::Box).get());
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"RedNear", "Mirrored", "BlueMid", "Sphere",
                                                            "RedMid", "Shadowless", "RedFar"}))
        << "the plain near-to-far list stays as it was";

    // Casters batch by mesh alone: the boxes are one draw, the sphere another.
    ASSERT_TRUE(f.shadows);
    ASSERT_EQ(f.shadowBatches.size(), 2u);
    int boxes = 0;
    for (const DrawBatch& b : f.shadowBatches)
        if (b.mesh == Mesh::Primitive(MeshKind::Box).get()) boxes = b.count;
    // Six of the seven: colour, mirroring and receiveShadows do not split casters, so only the
    // sphere is left out.
    EXPECT_EQ(boxes, 6);
    // The sphere covers few pixels of this small screen: its batch draws a coarser form.
    const int sphere = f.opaqueBatches[3].mesh->TriangleCount();
    EXPECT_LT(sphere, Mesh::Primitive(MeshKind::Sphere)->TriangleCount());
    // Five surface batches and two shadow batches.
    EXPECT_EQ(f.BatchedDrawCalls(), 5 + 2);
    // Six boxes of 12 triangles make 72; the sphere adds its reduced count, and the sum is doubled
    // for the shadow pass.
    EXPECT_EQ(f.BatchedTriangles(), 2 * (6 * 12 + sphere)) << "each surface drawn once and cast once";
}

TEST_F(Frames, SeeThroughSurfacesBatchOnlyWithTheirNeighboursFarFirst) {
    // Far to near: A1 A2 B A3. A3 may not join A1 and A2: it must be drawn over B.
    all = {Cube("A1", {0, 0, 40}, 0.5f), Cube("A2", {1, 0, 30}, 0.5f), Cube("B", {0, 1, 20}, 0.4f),
           Cube("A3", {0, 0, 10}, 0.5f)};
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    // The batches here cut the depth-sorted transparent list itself into runs, whereas opaque
    // surfaces have a separate, regrouped opaqueDraws list. The differing fade of 0.4 is what
    // separates B from its neighbours.
    EXPECT_EQ(BatchNames(f, f.transparentBatches, f.transparent),
              (std::vector<std::vector<std::string>>{{"A1", "A2"}, {"B"}, {"A3"}}));
    EXPECT_TRUE(f.opaqueBatches.empty());
}

TEST_F(Frames, ARebuiltFrameForgetsTheFrameBefore) {
    all = {Cube("One", {0, 0, 10}), Cube("Two", {0, 0, 20})};
    RenderFrame f;
    // This overload fills a frame owned by the caller, so the same object can serve again and
    // again. Each build must therefore drop the previous contents first.
    BuildRenderFrame(f, camera, 640, 480, 2048);
    ASSERT_EQ(f.opaqueDraws.size(), 2u);
    all[1]->SetEnabled(false);
    BuildRenderFrame(f, camera, 640, 480, 2048);
    EXPECT_EQ(BatchNames(f, f.opaqueBatches, f.opaqueDraws),
              (std::vector<std::vector<std::string>>{{"One"}}));
    EXPECT_EQ(f.items.size(), 1u);
    // Building without a camera must also empty a frame that was full, not just leave it alone.
    BuildRenderFrame(f, nullptr, 640, 480, 2048);
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.opaqueBatches.empty());
    EXPECT_TRUE(f.shadowBatches.empty());
}

TEST_F(Frames, ARendererFollowsItsTransformAndItsParentsFromFrameToFrame) {
    MeshRenderer* box = Cube("Box", {0, 0, 10});
    GameObject* parent = GameObject::Create("Parent");
    box->GetTransform().SetParent(&parent->GetTransform());
    // Each call builds a fresh frame and reads the position from the last column of the model
    // matrix, so it reports what would be drawn and not what the transform says.
    auto at = [&] {
        RenderFrame f = BuildRenderFrame(camera, 640, 480);
        EXPECT_EQ(f.items.size(), 1u);
        const Matrix4x4& m = f.items.at(0).model;
        return Vector3{m(0, 3), m(1, 3), m(2, 3)};
    };
    EXPECT_EQ(at(), Vector3(0, 0, 10));
    // A second build with nothing moved must give the same matrix as the first.
    EXPECT_EQ(at(), Vector3(0, 0, 10)) << "unchanged";
    box->GetTransform().SetPosition({1, 0, 12});
    EXPECT_EQ(at(), Vector3(1, 0, 12));
    // Only the parent is touched. Its offset of 2 in y is added to the box's (1, 0, 12), giving
    // (1, 2, 12).
    parent->GetTransform().SetPosition({0, 2, 0});
    EXPECT_EQ(at(), Vector3(1, 2, 12)) << "a parent's move carries the box";
    parent->GetTransform().SetLocalScale({-1, 1, 1});
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_TRUE(f.items[0].mirrored) << "a parent's mirroring turns the box's triangles";
    // For a pure scale the normal matrix holds the reciprocals, and 1 / -1 is -1.
    EXPECT_FLOAT_EQ(f.items[0].normalMatrix[0], -1.0f);
}

TEST_F(Frames, RoundShapesFarOffDrawFewerTrianglesAndNothingElseChanges) {
    // A 1 m sphere straight ahead at each distance, on a screen `height` pixels tall: the detail
    // follows its size on the screen, not the metres.
    struct Case {
        MeshKind kind;
        float distance;
        int height;
        bool lod;
        int detail;
    };
    // Size on screen goes with height over distance. 720/4 = 180 keeps full detail 0, 720/20 = 36
    // gives 1, and 720/120 = 6 gives 2. Tripling the height at 120 m gives 2160/120 = 18, which is
    // back to 1. With lod off, detail stays at 0 even at 120 m.
    const Case cases[] = {
        {MeshKind::Sphere, 4, 720, true, 0},    {MeshKind::Sphere, 20, 720, true, 1},
        {MeshKind::Sphere, 120, 720, true, 2},  {MeshKind::Sphere, 120, 2160, true, 1},
        {MeshKind::Sphere, 120, 720, false, 0}, {MeshKind::Cylinder, 120, 720, true, 2},
        {MeshKind::Capsule, 20, 720, true, 1},  {MeshKind::Cone, 120, 720, true, 2},
        {MeshKind::Box, 120, 720, true, 0},  // nothing coarser than a box
    };
    MeshRenderer* shape = Cube("Shape", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " at " << c.distance << " m, "
                                          << c.height << " px, lod " << c.lod);
        shape->meshKind = c.kind;
        shape->GetTransform().SetPosition({0, 0, c.distance});
        RenderFrame f;
        // The lod switch is an input carried by the frame, so it must be set before the build, and
        // the build must not clear it.
        f.lod = c.lod;
        BuildRenderFrame(f, camera, c.height * 16 / 9, c.height, 2048);
        ASSERT_EQ(f.opaqueDraws.size(), 1u) << "a coarser shape is still drawn";
        const Mesh* drawn = f.items[f.opaqueDraws[0]].mesh;
        // Comparing pointers works because the primitives are shared meshes: the same kind and
        // detail gives the same object.
        EXPECT_EQ(drawn, Mesh::PrimitiveAtDetail(c.kind, c.detail));
        EXPECT_EQ(f.opaqueBatches[0].mesh, drawn);
        // At 120 m the number of shadow batches is left open. The loop below checks whichever ones
        // exist.
        if (c.distance <= 20) {
            EXPECT_EQ(f.shadowBatches.size(), 1u) << "near enough to cast";
        }
        for (const DrawBatch& b : f.shadowBatches)
            EXPECT_EQ(b.mesh, drawn) << "it casts the shadow of what it draws";
    }
    // A mesh of its own is drawn as it is, however small.
    shape->SetMesh(Mesh::Sphere(32, 16));
    // The distance and height at which the built-in sphere dropped to detail 2, so keeping the
    // mesh here is due to its being the renderer's own.
    shape->GetTransform().SetPosition({0, 0, 120});
    RenderFrame f = BuildRenderFrame(camera, 1280, 720);
    ASSERT_EQ(f.opaqueDraws.size(), 1u);
    EXPECT_EQ(f.items[f.opaqueDraws[0]].mesh, shape->mesh.get());
}

TEST_F(Frames, WhatIsCulledBeforeItsSurfaceIsReadStaysCulledAndCounted) {
    // Out of view and out of the shadow map's reach, invisible, see-through off screen: each is
    // counted once as culled, and only what is in view is drawn.
    all = {Cube("Ahead", {0, 0, 10}), Cube("FarBehind", {0, 0, -400}), Cube("Gone", {0, 0, 12}, 0.0f),
           Cube("GlassBehind", {0, 0, -5}, 0.5f), Cube("SolidBehind", {0, 0, -5})};
    RenderFrame f = BuildRenderFrame(camera, 640, 480);
    EXPECT_EQ(Names(f, f.opaque), (std::vector<std::string>{"Ahead"}));
    EXPECT_TRUE(f.transparent.empty());
    // All but Ahead. SolidBehind is counted too although it still casts: culled refers to the
    // view, not to the shadow map.
    EXPECT_EQ(f.culled, 4);
    std::vector<std::string> casters;
    for (int i : f.shadowDraws) casters.push_back(f.items[i].renderer->Name());
    // Sorted by name because the order of casters is not what is being tested.
    std::sort(casters.begin(), casters.end());
    EXPECT_EQ(casters, (std::vector<std::string>{"Ahead", "SolidBehind"}))
        << "a solid box behind the camera still casts; glass and the faded one never do";
}
