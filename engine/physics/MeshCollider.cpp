/*
 * Holds a triangle list and describes it to the world by pointers, sizes and an edit count that
 * grows with each replacement.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Errors.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    // Both checks run before anything is stored, so a throw leaves the old mesh intact. An empty
    // list passes.
    if (newTriangles.size() % 3 != 0) {
        throw ArgumentException("The triangle list must hold three indices per triangle.", "newTriangles");
    }
    for (int index : newTriangles) {
        if (index < 0 || static_cast<size_t>(index) >= newVertices.size()) {
            throw ArgumentException(
                "Triangle index " + std::to_string(index) + " is outside the vertex list.", "newTriangles");
        }
    }
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++meshVersion_;
    TuningChanged();
}

ColliderShape MeshCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // These point at the component's own vectors, so a description must not outlive it.
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.vertexCount = vertices.size();
    s.indexCount = triangles.size();
    s.meshVersion = meshVersion_;
    return s;
}

}  // namespace engine
