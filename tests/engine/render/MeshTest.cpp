#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    int vertices, triangles;
    Vector3 size;
    bool closed;     // a convex solid: every face looks away from a point inside
    Vector3 inside;  // that point
};

std::vector<PrimitiveCase> Primitives() {
    return {
        // Rings of (segments + 1) vertices (the seam is doubled); the pole bands have one
        // triangle per segment instead of two.
        {"box", Mesh::Box(), 24, 12, {1, 1, 1}, true, {}},
        {"sphere", Mesh::Sphere(8, 6), 9 * 7, 8 * (6 * 2 - 2), {1, 1, 1}, true, {}},
        {"capsule", Mesh::Capsule(8, 6), 9 * 8, 8 * (7 * 2 - 2), {1, 2, 1}, true, {}},
        {"cylinder", Mesh::Cylinder(8), 9 * 6, 8 * 4, {1, 2, 1}, true, {}},
        {"plane", Mesh::Plane(10), 121, 200, {10, 0, 10}, false, {}},
        {"wedge", Mesh::Wedge(), 18, 8, {1, 1, 1}, true, {0, -0.2f, 0.2f}},
        // The point's ring draws no band of its own.
        {"cone", Mesh::Cone(8), 9 * 4, 8 * 2, {1, 1, 1}, true, {0, -0.2f, 0}},
    };
}

}  // namespace

TEST(Meshes, PrimitivesHaveTheirSizesCountsAndUnitNormals) {
    for (const PrimitiveCase& c : Primitives()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->VertexCount(), c.vertices);
        EXPECT_EQ(c.mesh->TriangleCount(), c.triangles);
        ASSERT_EQ(c.mesh->Normals().size(), c.mesh->Vertices().size());
        for (const Vector3& n : c.mesh->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
        Vector3 size = c.mesh->GetBounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_NEAR(c.mesh->GetBounds().center.Magnitude(), 0, 1e-4f)
            << "primitives are centred on their origin";
    }
}

TEST(Meshes, TrianglesFaceTheWayTheirNormalsPoint) {
    // The renderer culls back faces: a triangle wound the wrong way would vanish from view.
    for (const PrimitiveCase& c : Primitives()) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh->Vertices();
        const auto& n = c.mesh->Normals();
        const auto& idx = c.mesh->Indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vector3 a = v[idx[t]], b = v[idx[t + 1]], cc = v[idx[t + 2]];
            Vector3 face = Vector3::Cross(b - a, cc - a);
            ASSERT_GT(face.Magnitude(), 1e-8f) << "degenerate triangle " << t / 3;
            Vector3 vertexNormals = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
            EXPECT_GT(Vector3::Dot(face, vertexNormals), 0) << "triangle " << t / 3;
            if (c.closed) {
                EXPECT_GT(Vector3::Dot(face, (a + b + cc) / 3.0f - c.inside), 0)
                    << "triangle " << t / 3 << " faces inward";
            }
        }
    }
    // The plane's front is up: seen from above it draws.
    EXPECT_GT(Mesh::Plane()->Normals()[0].y, 0.99f);
}

TEST(Meshes, GeneratedMeshesGetSmoothNormalsAndRejectBadArrays) {
    // A square roof of two triangles folded along the diagonal: the shared vertices get the
    // average of both faces, the others their own face's normal.
    std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}};
    auto mesh = Mesh::FromArrays(v, {0, 2, 1, 1, 2, 3});
    EXPECT_NEAR(mesh->Normals()[0].y, 1.0f, 1e-5f);
    Vector3 shared = mesh->Normals()[1];
    EXPECT_NEAR(shared.Magnitude(), 1.0f, 1e-5f);
    EXPECT_GT(shared.y, 0.7f);
    EXPECT_LT(shared.y, 0.99f);
    uint32_t before = mesh->Version();
    mesh->SetGeometry(v, {0, 2, 1});
    EXPECT_NE(mesh->Version(), before) << "the GPU copy must notice the change";

    EXPECT_THROW(Mesh::FromArrays(v, {0, 1}), ArgumentException);
    EXPECT_THROW(Mesh::FromArrays(v, {0, 1, 4}), ArgumentOutOfRangeException);
    EXPECT_THROW(Mesh::FromArrays(v, {0, 1, 2}, {{0, 1, 0}}), ArgumentException);
    EXPECT_THROW(Mesh::Sphere(2, 8), ArgumentOutOfRangeException);
    // Given normals are kept, but made unit length.
    auto given = Mesh::FromArrays(v, {0, 2, 1}, {{0, 2, 0}, {0, 3, 0}, {0, 0, 5}, {1, 0, 0}});
    EXPECT_NEAR(given->Normals()[1].y, 1.0f, 1e-6f);
    EXPECT_NEAR(given->Normals()[2].z, 1.0f, 1e-6f);
}

TEST(Meshes, EveryKindButCustomHasASharedPrimitive) {
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                       MeshKind::Plane, MeshKind::Wedge, MeshKind::Cone}) {
        ASSERT_NE(Mesh::Primitive(k), nullptr);
        EXPECT_EQ(Mesh::Primitive(k), Mesh::Primitive(k));
    }
    EXPECT_EQ(Mesh::Primitive(MeshKind::Custom), nullptr);
}

TEST(Meshes, ARendererDrawsTheSharedPrimitiveOfEveryKind) {
    // The renderer keeps its own table of the primitives: a kind missing from it draws nothing.
    GameObject* object = GameObject::Create("Shape");
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                       MeshKind::Plane, MeshKind::Wedge, MeshKind::Cone}) {
        renderer->meshKind = k;
        EXPECT_EQ(renderer->ResolvedMesh(), Mesh::Primitive(k).get()) << static_cast<int>(k);
    }
    DestroyImmediate(object);
}

TEST(Meshes, CoarserPrimitivesKeepTheirBoundsAndHaveFewerTriangles) {
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                       MeshKind::Plane, MeshKind::Wedge, MeshKind::Cone}) {
        SCOPED_TRACE(static_cast<int>(k));
        const Mesh* full = Mesh::Primitive(k).get();
        EXPECT_EQ(Mesh::PrimitiveAtDetail(k, 0), full);
        EXPECT_EQ(Mesh::PrimitiveAtDetail(k, -1), full) << "out of range levels are clamped";
        const bool round =
            k == MeshKind::Sphere || k == MeshKind::Capsule || k == MeshKind::Cylinder || k == MeshKind::Cone;
        for (int detail = 1; detail < Mesh::PRIMITIVE_DETAIL_LEVELS; ++detail) {
            const Mesh* coarse = Mesh::PrimitiveAtDetail(k, detail);
            const Mesh* finer = Mesh::PrimitiveAtDetail(k, detail - 1);
            ASSERT_NE(coarse, nullptr);
            if (round)
                EXPECT_LT(coarse->TriangleCount(), finer->TriangleCount() * 2 / 3);
            else
                EXPECT_EQ(coarse, full);
            // Culled by the same sphere as the full shape: the same box around it.
            EXPECT_NEAR((coarse->GetBounds().center - full->GetBounds().center).Magnitude(), 0, 1e-5f);
            EXPECT_NEAR((coarse->GetBounds().extents - full->GetBounds().extents).Magnitude(), 0, 1e-5f);
        }
        EXPECT_EQ(Mesh::PrimitiveAtDetail(k, Mesh::PRIMITIVE_DETAIL_LEVELS),
                  Mesh::PrimitiveAtDetail(k, Mesh::PRIMITIVE_DETAIL_LEVELS - 1));
    }
    EXPECT_EQ(Mesh::PrimitiveAtDetail(MeshKind::Custom, 1), nullptr);
}
