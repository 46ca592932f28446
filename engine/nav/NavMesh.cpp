/*
 * Builds navigation meshes and answers path, nearest-point and ray queries on them through Detour.
 * Each query first snaps its start point to a polygon, and a zero polygon reference means none was
 * found, which ends the query early. The polygon and snapped point then go to the planner or the
 * Detour query, and the outcome is copied into engine types. The active mesh is kept apart from
 * the instances, in one shared slot.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/nav/internal/NavMeshBuilder.h"
#include "engine/nav/internal/NavMeshData.h"

namespace engine {
namespace {

// Returns a reference to a function-local static, so reads and writes reach the same slot and it
// is constructed on first use, whatever the order of static initialisation.
std::shared_ptr<NavMesh>& ActiveSlot() {
    static std::shared_ptr<NavMesh> active;
    return active;
}

// A search box larger than any level only costs time.
constexpr float LARGEST_SEARCH = 1e4f;

}  // namespace

NavMesh::NavMesh(std::unique_ptr<detail::NavMeshData> data) : data_(std::move(data)) {}
// Defined here because the unique_ptr needs the complete NavMeshData type to delete it, and the
// header only forward-declares that type.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshBuildInput& input,
                                        const NavMeshBuildSettings& settings) {
    settings.Validate();
    input.Validate();
    // The constructor is private, so make_shared could not call it; a member function may use new.
    return std::shared_ptr<NavMesh>(new NavMesh(detail::BuildNavMeshData(input, settings)));
}

std::shared_ptr<NavMesh> NavMesh::Active() {
    return ActiveSlot();
}
void NavMesh::SetActive(std::shared_ptr<NavMesh> mesh) {
    ActiveSlot() = std::move(mesh);
}

NavMeshPath NavMesh::FindPath(const Vector3& from, const Vector3& to) const {
    NavMeshPath path;
    const detail::NavMeshData& d = *data_;
    Vector3 start, end;
    dtPolyRef startRef = d.Nearest(from, d.SearchExtents(), start);
    dtPolyRef endRef = d.Nearest(to, d.SearchExtents(), end);
    if (!startRef || !endRef) return path;
    std::vector<dtPolyRef> polys;
    Vector3 target;
    path.status = d.PlanPath(startRef, start, endRef, end, polys, target);
    if (path.status == NavMeshPathStatus::Invalid) return path;
    // Ends at target rather than end, since a partial path stops short of the requested point.
    d.StraightPath(start, target, polys.data(), static_cast<int>(polys.size()), path.corners);
    // A planned polygon route without corners gives an agent nothing to follow, so it counts as no
    // path.
    if (path.corners.empty()) path.status = NavMeshPathStatus::Invalid;
    return path;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(maxDistance >= 0)) return false;
    const float reach = std::min(maxDistance, LARGEST_SEARCH);
    Vector3 nearest;
    if (!data_->Nearest(point, {reach, reach, reach}, nearest)) return false;
    const float distance = Vector3::Distance(point, nearest);
    // The search volume is a box, whose corners lie farther away than its sides: with maxDistance
    // 1, a point offset by (1, 0, 1) is about 1.41 away and is refused here.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    const detail::NavMeshData& d = *data_;
    Vector3 start;
    dtPolyRef startRef = d.Nearest(from, d.SearchExtents(), start);
    if (!startRef) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0;
    Vector3 normal;
    dtPolyRef visited[detail::MAX_PATH_POLYS];
    int visitedCount = 0;
    // A failed query is reported as blocked at the snapped start, so a caller never takes it for a
    // clear line.
    if (dtStatusFailed(d.query->raycast(startRef, detail::Ptr(start), detail::Ptr(to), &d.filter, &t,
                                        detail::Ptr(normal), visited, &visitedCount,
                                        detail::MAX_PATH_POLYS))) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    // Detour sets t to a huge value when the ray reaches its end unhindered; otherwise t is the
    // fraction walked before the wall. From x = 0 to x = 10, t = 0.4 ends the ray at x = 4.
    const bool blocked = t <= 1.0f;
    Vector3 end = blocked ? Vector3::LerpUnclamped(start, to, t) : to;
    // The ray runs in the ground plane; its height is the mesh's where it ends.
    float height = end.y;
    // The last polygon visited is the one under the end point. If there is none or the lookup
    // fails, the interpolated or requested height stays.
    if (visitedCount > 0 &&
        dtStatusSucceed(d.query->getPolyHeight(visited[visitedCount - 1], detail::Ptr(end), &height))) {
        end.y = height;
    }
    hit.position = end;
    hit.normal = blocked ? normal : Vector3{};
    // Measured from the snapped start, not from the caller's point.
    hit.distance = Vector3::Distance(start, end);
    hit.hit = blocked;
    return blocked;
}

bool NavMesh::empty() const {
    return data_->empty();
}
int NavMesh::PolygonCount() const {
    return data_->polygonCount;
}
const NavMeshBuildSettings& NavMesh::Settings() const {
    return data_->settings;
}
double NavMesh::BuildMilliseconds() const {
    return data_->buildMilliseconds;
}

}  // namespace engine
