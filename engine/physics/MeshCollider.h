#pragma once
// A static triangle mesh in the object's space (ramps, odd-shaped level pieces). Triangles are
// solid from both sides. On a dynamic Rigidbody a mesh does not collide (only kinematic and
// static meshes are supported), and the world logs a warning.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;  // local positions, m
    std::vector<int> triangles;     // three vertex indices per triangle

    // Replaces the mesh. Throws ArgumentException when the index count is not a multiple of
    // three or an index lies outside the vertex list.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    // Tells the world that `vertices` or `triangles` were edited in place.
    void MarkMeshChanged() {
        ++meshVersion_;
        TuningChanged();
    }

    ColliderShape Describe() const override;

private:
    uint64_t meshVersion_ = 0;
};

}  // namespace engine
