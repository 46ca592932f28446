#pragma once
// A navigation mesh: the walkable surfaces of a level as connected polygons, built once from
// the level's static geometry, with path and point queries. One mesh is active at a time;
// NavMeshAgents plan and walk on it. Scene loading builds a mesh from the scene's static
// colliders and makes it active; agents move over to a new active mesh by themselves.
//
// Queries snap their points onto the mesh within a search box around them (horizontally four
// agent radii but at least 1 m, vertically one agent height but at least 1 m, both ways).
// Meshes are used from the game thread only.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace detail {
struct NavMeshData;
struct NavAgentState;
}  // namespace detail

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds a mesh from the input. Never null: input with nothing walkable, or a build that
    // fails (logged), gives an empty mesh on which every query fails. Throws
    // ArgumentOutOfRangeException for unusable settings and ArgumentException for malformed
    // triangle indices; triangles with non-finite corners are skipped with a warning.
    static std::shared_ptr<NavMesh> Build(
        const NavMeshBuildInput& input,
        const NavMeshBuildSettings& settings = NavMeshBuildSettings::FromSettings());

    // The mesh agents use; null until one is set. Setting null leaves every agent off the mesh.
    static std::shared_ptr<NavMesh> Active();
    static void SetActive(std::shared_ptr<NavMesh> mesh);

    // The shortest path from `from` to `to`. Partial when `to` lies on a part of the mesh that
    // cannot be reached from `from`: the path then ends at the reachable point nearest to `to`.
    // Invalid when either end is off the mesh (no polygon within its search box).
    NavMeshPath FindPath(const Vector3& from, const Vector3& to) const;
    // The nearest point of the mesh within maxDistance (m) of `point`.
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    // Walks the straight line from `from` (snapped onto the mesh) towards `to` over the mesh
    // surface. True when an edge of the mesh stops it first; hit tells where. Also true, with
    // the hit at `from`, when `from` is off the mesh.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

    bool empty() const;
    int PolygonCount() const;
    const NavMeshBuildSettings& Settings() const;
    // Milliseconds the build took (wall clock).
    double BuildMilliseconds() const;

private:
    friend struct detail::NavAgentState;
    detail::NavMeshData& data() const { return *data_; }
    explicit NavMesh(std::unique_ptr<detail::NavMeshData> data);
    std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace engine
