#pragma once
// The level geometry a navigation mesh is built from: world-space triangles in sources.
// Everything solid goes in (floors, ramps, walls, props); the build decides which surfaces
// are walkable by their slope, and a source marked not walkable only blocks (agents walk
// around it, never on it). Triangles count from both sides, as the colliders they come from do.
//
// The helpers turn collider shapes into sources, so building from a scene's static colliders
// is a loop: AddBox for each box (its world centre, its size times the object's scale, its
// world rotation), AddMesh for each triangle mesh with its object's pose.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshBuildSource {
    std::vector<Vector3> vertices;  // world positions, m
    std::vector<int> triangles;     // three vertex indices per triangle
    bool walkable = true;           // false: an obstacle, never stood on whatever its slope
};

class NavMeshBuildInput {
public:
    std::vector<NavMeshBuildSource> sources;

    // A box of edge lengths `size` (m; the sign of each edge is ignored) centred on `center`
    // and turned by `rotation`, all in world space.
    void AddBox(const Vector3& center, const Vector3& size,
                const Quaternion& rotation = Quaternion::Identity(), bool walkable = true);
    // A triangle mesh given in an object's space, placed by that object's world pose
    // (world = position + rotation * (scale ∘ vertex)). Throws ArgumentException when the
    // index count is not a multiple of three or an index lies outside the vertex list.
    void AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                 const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                 bool walkable = true);
    // Triangles already in world space; the same checks as AddMesh.
    void AddTriangles(std::vector<Vector3> worldVertices, std::vector<int> triangles, bool walkable = true);

    int TriangleCount() const;
    // Throws ArgumentException for a source whose indices are malformed (see AddMesh).
    void Validate() const;
};

}  // namespace engine
