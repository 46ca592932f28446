/*
 * Collects level geometry as triangle sources in world space for the mesh build. Each Add call
 * turns its shape into one source and appends it, so the order of calls is the order of sources.
 * Index lists from callers are checked before anything is appended, and Validate repeats the check
 * over the whole list because sources is public and can be filled directly.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// An empty list passes, as 0 is a multiple of three. With 8 vertices, indices 0 to 7 are accepted
// and 8 throws; param tells the caller which argument or source was at fault.
void CheckTriangles(size_t vertexCount, const std::vector<int>& triangles, const std::string& param) {
    if (triangles.size() % 3 != 0) {
        throw ArgumentException("The triangle index count must be a multiple of three.", param);
    }
    for (int index : triangles) {
        // The negative test must come first: cast to size_t, -1 would become a huge number and
        // only be caught by luck of the comparison.
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
            throw ArgumentException("Triangle index " + std::to_string(index) + " is outside the " +
                                        std::to_string(vertexCount) + " vertices.",
                                    param);
        }
    }
}

}  // namespace

void NavMeshBuildInput::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                               bool walkable) {
    // Half extents, made positive so that a negative edge cannot swap corners and turn the faces
    // inside out.
    const Vector3 h(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
    const Quaternion q = rotation.Normalized();
    NavMeshBuildSource source;
    source.walkable = walkable;
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it lies at (+h.x, -h.y, +h.z).
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        source.vertices.push_back(center + q * local);
    }
    // Two triangles a face, wound so that cross(b - a, c - a) points out of the box (the
    // engine's front-face order); the build itself reads both sides.
    source.triangles = {
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
    };
    sources.push_back(std::move(source));
}

void NavMeshBuildInput::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                bool walkable) {
    // Checked before the source is built, so a throw leaves the input unchanged.
    CheckTriangles(vertices.size(), triangles, "triangles");
    const Quaternion q = rotation.Normalized();
    NavMeshBuildSource source;
    source.walkable = walkable;
    source.triangles = triangles;
    source.vertices.reserve(vertices.size());
    // Scale applies first, along the object's own axes, then rotation, then position. Another
    // order would skew a turned object with uneven scale.
    for (const Vector3& v : vertices) source.vertices.push_back(position + q * Vector3::Scale(scale, v));
    sources.push_back(std::move(source));
}

void NavMeshBuildInput::AddTriangles(std::vector<Vector3> worldVertices, std::vector<int> triangles,
                                     bool walkable) {
    // Must precede the moves below, which empty both vectors.
    CheckTriangles(worldVertices.size(), triangles, "triangles");
    sources.push_back({std::move(worldVertices), std::move(triangles), walkable});
}

int NavMeshBuildInput::TriangleCount() const {
    size_t count = 0;
    for (const auto& s : sources) count += s.triangles.size() / 3;
    return static_cast<int>(count);
}

// Names the source by index, as in "sources[2]", so a bad entry can be found among many.
void NavMeshBuildInput::Validate() const {
    for (size_t i = 0; i < sources.size(); ++i) {
        CheckTriangles(sources[i].vertices.size(), sources[i].triangles,
                       "sources[" + std::to_string(i) + "]");
    }
}

}  // namespace engine
