#pragma once
// What a NavMesh holds: the Detour mesh, the query object every search of this mesh goes
// through, and the filter they share. Included only by this facility's sources.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

namespace engine::detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The polygon flag every walkable polygon carries; the filter accepts only it.
inline constexpr unsigned short POLY_FLAG_WALK = 1;

struct NavMeshData {
    NavMeshBuildSettings settings;
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;  // null: empty mesh
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter filter;
    int polygonCount = 0;
    double buildMilliseconds = 0;
    // Per polygon (by index in the single tile): which connected part of the mesh it belongs
    // to, and its bounds (min x, y, z, max x, y, z), for finding the nearest reachable point.
    std::vector<int> islands;
    std::vector<float> polyBounds;

    bool empty() const { return !query || polygonCount == 0; }
    // Half sizes of the box in which points are snapped onto this mesh, m.
    Vector3 SearchExtents() const;
    // The polygon nearest to `point` within `extents`, and the nearest point on it; 0 if none.
    dtPolyRef Nearest(const Vector3& point, const Vector3& extents, Vector3& nearest) const;
    // Fills `islands` and `polyBounds`; the builder calls it once the mesh is made.
    void MapIslands();
    // The point of the mesh nearest `point` among the polygons connected to `from`; 0 if none.
    dtPolyRef NearestConnected(dtPolyRef from, const Vector3& point, Vector3& nearest) const;
    // A* from the start polygon to the end polygon. Fills `polys` with the corridor and
    // `target` with where it ends: `endPos`, or, when the end lies on a part of the mesh not
    // connected to the start (Partial), the point nearest to it that can be reached. A path cut
    // at MAX_PATH_POLYS is Partial too and ends on its last polygon. Invalid leaves `polys` empty.
    NavMeshPathStatus PlanPath(dtPolyRef startRef, const Vector3& startPos, dtPolyRef endRef,
                               const Vector3& endPos, std::vector<dtPolyRef>& polys, Vector3& target) const;
    // The corner points of the shortest line through the corridor, the start first.
    void StraightPath(const Vector3& startPos, const Vector3& target, const dtPolyRef* polys, int count,
                      std::vector<Vector3>& corners) const;
};

// Longest corridor a path keeps, in polygons; a longer route is cut and reads as Partial.
inline constexpr int MAX_PATH_POLYS = 256;

// Detour keeps positions as float[3] in the same axes as ours (y up), so a Vector3 is passed
// as its three packed floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_standard_layout_v<Vector3>);
inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline float* Ptr(Vector3& v) {
    return &v.x;
}
inline Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace engine::detail
