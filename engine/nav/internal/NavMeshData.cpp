/*
 * Answers path queries on a built Detour mesh. MapIslands runs once after the build and labels
 * each polygon with the connected part it lies in, along with its bounds. A query snaps its ends
 * with Nearest, feeds the two polygon refs to PlanPath for a corridor and a target, and hands both
 * to StraightPath for the corner points. PlanPath falls back on NearestConnected, and so on the
 * island tables, when the two ends lie on separate parts.
 */
#include "engine/nav/internal/NavMeshData.h"

#include <algorithm>

namespace engine::detail {

Vector3 NavMeshData::SearchExtents() const {
    float across = std::max(4.0f * settings.agentRadius, 1.0f);
    float up = std::max(settings.agentHeight, 1.0f);
    return {across, up, across};
}

dtPolyRef NavMeshData::Nearest(const Vector3& point, const Vector3& extents, Vector3& nearest) const {
    if (empty()) return 0;
    dtPolyRef ref = 0;
    // A search that finds nothing in the box still succeeds and leaves `ref` at 0, so callers must
    // test the returned ref before using `nearest`.
    if (dtStatusFailed(query->findNearestPoly(Ptr(point), Ptr(extents), &filter, &ref, Ptr(nearest))))
        return 0;
    return ref;
}

void NavMeshData::MapIslands() {
    islands.clear();
    polyBounds.clear();
    if (!mesh) return;
    const dtNavMesh& nav = *mesh;
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->header) return;
    const int count = tile->header->polyCount;
    // -1 marks a polygon the flood fill has not reached yet.
    islands.assign(static_cast<size_t>(count), -1);
    polyBounds.assign(static_cast<size_t>(count) * 6, 0);
    for (int i = 0; i < count; ++i) {
        const dtPoly& poly = tile->polys[i];
        float* b = &polyBounds[static_cast<size_t>(i) * 6];
        for (int k = 0; k < 3; ++k) {
            // The first vertex seeds both min and max; starting from the zero fill would stretch
            // every box to the origin.
            b[k] = tile->verts[poly.verts[0] * 3 + k];
            b[k + 3] = b[k];
        }
        for (int v = 1; v < poly.vertCount; ++v) {
            for (int k = 0; k < 3; ++k) {
                float value = tile->verts[poly.verts[v] * 3 + k];
                b[k] = std::min(b[k], value);
                b[k + 3] = std::max(b[k + 3], value);
            }
        }
    }
    // Flood fill along the polygon links.
    int next = 0;
    std::vector<int> open;
    for (int seed = 0; seed < count; ++seed) {
        if (islands[seed] >= 0) continue;
        islands[seed] = next;
        // Each unlabelled seed opens a new island. With polygons 0 and 1 linked and 2 alone,
        // `islands` ends as 0, 0, 1.
        open.assign(1, seed);
        while (!open.empty()) {
            const int i = open.back();
            open.pop_back();
            for (unsigned int l = tile->polys[i].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                const dtPolyRef neighbour = tile->links[l].ref;
                if (!neighbour) continue;
                const int j = static_cast<int>(nav.decodePolyIdPoly(neighbour));
                if (j < count && islands[j] < 0) {
                    // Labelled when pushed, not when popped, so a polygon with several labelled
                    // neighbours enters the stack once.
                    islands[j] = next;
                    open.push_back(j);
                }
            }
        }
        ++next;
    }
}

// Scans the whole island of `from`, using the stored bounds to avoid most exact distance queries.
// Only the polygon index of `from` is read, so it must be a ref of this mesh.
dtPolyRef NavMeshData::NearestConnected(dtPolyRef from, const Vector3& point, Vector3& nearest) const {
    if (empty() || islands.empty()) return 0;
    const dtNavMesh& nav = *mesh;
    const int fromIndex = static_cast<int>(nav.decodePolyIdPoly(from));
    if (fromIndex >= static_cast<int>(islands.size())) return 0;
    const int island = islands[fromIndex];
    // The polygon index fills the low bits of a ref, so OR-ing an index into the tile's base gives
    // that polygon's ref.
    const dtPolyRef base = nav.getPolyRefBase(nav.getTile(0));
    dtPolyRef best = 0;
    float bestSqr = 0;
    for (size_t i = 0; i < islands.size(); ++i) {
        if (islands[i] != island) continue;
        // The distance to the polygon's bounds is never more than to the polygon itself.
        const float* b = &polyBounds[i * 6];
        float boundSqr = 0;
        for (int k = 0; k < 3; ++k) {
            // Distance along one axis, 0 inside the range: for bounds 2 to 5, a point at 7 gives
            // max(-5, 0, 2) = 2.
            float d = std::max({b[k] - point[k], 0.0f, point[k] - b[k + 3]});
            boundSqr += d * d;
        }
        // With a best of 9, a box at 16 cannot win. `best` is tested first because `bestSqr` means
        // nothing until a polygon is found.
        if (best && boundSqr >= bestSqr) continue;
        const dtPolyRef ref = base | static_cast<dtPolyRef>(i);
        Vector3 closest;
        if (dtStatusFailed(query->closestPointOnPoly(ref, Ptr(point), Ptr(closest), nullptr))) continue;
        const float dSqr = (closest - point).SqrMagnitude();
        if (!best || dSqr < bestSqr) {
            best = ref;
            bestSqr = dSqr;
            nearest = closest;
        }
    }
    return best;
}

// Needs a mesh that is not empty, since `query` is used unchecked. `target` is left unwritten on
// Invalid.
NavMeshPathStatus NavMeshData::PlanPath(dtPolyRef startRef, const Vector3& startPos, dtPolyRef endRef,
                                        const Vector3& endPos, std::vector<dtPolyRef>& polys,
                                        Vector3& target) const {
    polys.resize(MAX_PATH_POLYS);
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, Ptr(startPos), Ptr(endPos), &filter, polys.data(),
                                      &count, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) {
        polys.clear();
        return NavMeshPathStatus::Invalid;
    }
    polys.resize(static_cast<size_t>(count));
    // findPath also succeeds when it falls short of the goal, so the last polygon tells whether
    // the end was reached.
    if (polys.back() == endRef) {
        target = endPos;
        return NavMeshPathStatus::Complete;
    }
    // Detour ends an unreachable search on the polygon whose entry point was nearest the goal,
    // which can be far from the nearest reachable point; search for that one instead.
    const dtNavMesh& nav = *mesh;
    const auto startIndex = nav.decodePolyIdPoly(startRef), endIndex = nav.decodePolyIdPoly(endRef);
    const bool separate =
        startIndex < islands.size() && endIndex < islands.size() && islands[startIndex] != islands[endIndex];
    Vector3 reachable;
    dtPolyRef reachableRef = separate ? NearestConnected(startRef, endPos, reachable) : 0;
    if (reachableRef) {
        std::vector<dtPolyRef> again(MAX_PATH_POLYS);
        int againCount = 0;
        status = query->findPath(startRef, reachableRef, Ptr(startPos), Ptr(reachable), &filter, again.data(),
                                 &againCount, MAX_PATH_POLYS);
        // The second corridor replaces the first only if it really arrives; otherwise the first
        // one is kept and handled below.
        if (dtStatusSucceed(status) && againCount > 0 && again[againCount - 1] == reachableRef) {
            again.resize(static_cast<size_t>(againCount));
            polys.swap(again);
            target = reachable;
            return NavMeshPathStatus::Partial;
        }
    }
    // Also the way out for ends on the same island whose search stopped early: the target becomes
    // the point of the last polygon closest to the end.
    if (dtStatusFailed(query->closestPointOnPoly(polys.back(), Ptr(endPos), Ptr(target), nullptr))) {
        target = startPos;
    }
    return NavMeshPathStatus::Partial;
}

void NavMeshData::StraightPath(const Vector3& startPos, const Vector3& target, const dtPolyRef* polys,
                               int count, std::vector<Vector3>& corners) const {
    corners.clear();
    if (count <= 0) return;
    // Scratch space kept between calls, one per thread so that parallel callers don't overwrite
    // each other. It holds 256 corners of three floats; a line with more is cut there.
    static thread_local std::vector<float> points(MAX_PATH_POLYS * 3);
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(Ptr(startPos), Ptr(target), polys, count, points.data(),
                                               nullptr, nullptr, &n, MAX_PATH_POLYS))) {
        return;
    }
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back(ToVector(&points[static_cast<size_t>(i) * 3]));
}

}  // namespace engine::detail
