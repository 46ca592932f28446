#pragma once
// Triangle meshes: the primitives every scene is built from (sizes as scenes are authored: a
// 1 m box, a 1 m sphere, a capsule and a cylinder 2 m tall and 1 m wide, a 10 m plane, a 1 m
// wedge) and small meshes made from vertex and index arrays.
//
// Triangles wind clockwise seen from their front, which is the side of cross(b - a, c - a) in
// our left-handed axes. Meshes live on the CPU; the GPU back end uploads them by `Id()` and
// uploads again when `Version()` changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace engine {

enum class MeshKind {
    Box = 0,
    Sphere = 1,
    Capsule = 2,
    Cylinder = 3,
    Plane = 4,
    Wedge = 5,
    Custom = 6,
    Cone = 7
};
// How many kinds there are: the tables indexed by kind are this long.
inline constexpr int MESH_KIND_COUNT = 8;

// An axis-aligned box.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A mesh from arrays. Throws ArgumentException when the index count is not a multiple of 3
    // or the normals do not match the vertices, ArgumentOutOfRangeException when an index
    // points past the vertices. Without normals they are computed (smooth, area weighted).
    static std::shared_ptr<Mesh> FromArrays(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                                            std::vector<Vector3> normals = {});

    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere(int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 32);
    static std::shared_ptr<Mesh> Plane(int subdivisions = 10);
    static std::shared_ptr<Mesh> Wedge();
    // A cone in the unit box: its point at the top, a disc of diameter 1 at the bottom.
    static std::shared_ptr<Mesh> Cone(int segments = 32);
    // One shared, read-only instance per kind (Custom has none: null).
    static std::shared_ptr<const Mesh> Primitive(MeshKind kind);
    // The same primitive with fewer segments, for shapes that cover few pixels: detail 0 is
    // Primitive(kind), each level up about halves the segments. The round kinds have coarser
    // forms, with the same bounds; the flat ones are the same mesh at every level.
    static constexpr int PRIMITIVE_DETAIL_LEVELS = 3;
    static const Mesh* PrimitiveAtDetail(MeshKind kind, int detail);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& GetBounds() const { return bounds_; }

    // Replaces the geometry with the same checks as FromArrays.
    void SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                     std::vector<Vector3> normals = {});
    void RecalculateNormals();

    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

private:
    void RecalculateBounds();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace engine
