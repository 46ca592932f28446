// Sections: log and resources · gathering triangles · voxel settings · the pipeline ·
// the Detour mesh.
#include "engine/nav/internal/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine::detail {
namespace {

// ---------------------------------------------------------------- log and resources

// Recast's own complaints (out of memory, too many vertices) go to the engine log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string text = "Navigation mesh build: " + std::string(msg, static_cast<size_t>(len));
        if (category == RC_LOG_ERROR) {
            Log::Error(text);
        } else if (category == RC_LOG_WARNING) {
            Log::Warning(text);
        }
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

std::unique_ptr<NavMeshData> Failed(std::unique_ptr<NavMeshData> data, const char* step) {
    Log::Error(std::string("Navigation mesh build failed: ") + step);
    data->mesh.reset();
    data->query.reset();
    data->polygonCount = 0;
    return data;
}

// ---------------------------------------------------------------- gathering triangles

struct Soup {
    std::vector<float> vertices;       // x, y, z per vertex
    std::vector<int> triangles;        // three indices per triangle
    std::vector<unsigned char> areas;  // RC_WALKABLE_AREA or RC_NULL_AREA per triangle
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int skipped = 0;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Walkability by slope is decided here rather than by Recast, which reads only the front side:
// colliders are solid from both sides, so a floor stays a floor whichever way it is wound.
// Closed solids are not changed by this, since their downward faces lie under their tops.
Soup Gather(const NavMeshBuildInput& input, float maxSlope) {
    Soup soup;
    const float minUp = std::cos(maxSlope * Mathf::Deg2Rad);
    bool first = true;
    for (const NavMeshBuildSource& source : input.sources) {
        const int base = static_cast<int>(soup.vertices.size() / 3);
        for (const Vector3& v : source.vertices) {
            soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
        }
        for (size_t t = 0; t + 2 < source.triangles.size(); t += 3) {
            const Vector3& a = source.vertices[source.triangles[t]];
            const Vector3& b = source.vertices[source.triangles[t + 1]];
            const Vector3& c = source.vertices[source.triangles[t + 2]];
            if (!Finite(a) || !Finite(b) || !Finite(c)) {
                ++soup.skipped;
                continue;
            }
            Vector3 n = Vector3::Cross(b - a, c - a);
            float length = n.Magnitude();
            bool walkable = source.walkable && length > 0 && std::fabs(n.y) > minUp * length;
            for (int k = 0; k < 3; ++k) soup.triangles.push_back(base + source.triangles[t + k]);
            soup.areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
            for (const Vector3* v : {&a, &b, &c}) {
                for (int axis = 0; axis < 3; ++axis) {
                    float value = (*v)[axis];
                    if (first || value < soup.bmin[axis]) soup.bmin[axis] = value;
                    if (first || value > soup.bmax[axis]) soup.bmax[axis] = value;
                }
                first = false;
            }
        }
    }
    return soup;
}

// ---------------------------------------------------------------- voxel settings

// Rounding tolerance, so 0.3 m over 0.1 m cells is three cells and not two.
constexpr float CELL_ROUNDING = 1e-3f;
// Polygon edges along open borders are split beyond this length, m.
constexpr float MAX_EDGE_LENGTH = 12.0f;
// Contours may stray this far from the voxel outline, in cells.
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
// Regions smaller than this are merged into a neighbour when they can be, m².
constexpr float MERGE_REGION_AREA = 6.0f;
// Detour's limit for a polygon's corners.
constexpr int VERTS_PER_POLY = 6;
// Height detail: samples every this many cells, kept within one cell height of the voxels.
constexpr float DETAIL_SAMPLE_CELLS = 6.0f;
// A level wider than this many cells would take hundreds of megabytes at scene load.
constexpr long long MAX_CELLS = 1LL << 22;

rcConfig MakeConfig(const NavMeshBuildSettings& s, const Soup& soup) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight =
        std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - CELL_ROUNDING)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + CELL_ROUNDING));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - CELL_ROUNDING));
    cfg.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / s.cellSize);
    cfg.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    const float cellArea = s.cellSize * s.cellSize;
    cfg.minRegionArea = static_cast<int>(std::lround(s.minRegionArea / cellArea));
    cfg.mergeRegionArea = static_cast<int>(std::lround(MERGE_REGION_AREA / cellArea));
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.detailSampleDist = s.cellSize * DETAIL_SAMPLE_CELLS;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, soup.bmin);
    rcVcopy(cfg.bmax, soup.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

}  // namespace

// ---------------------------------------------------------------- the pipeline

std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildInput& input,
                                              const NavMeshBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    auto data = std::make_unique<NavMeshData>();
    data->settings = settings;
    auto finish = [&]() -> std::unique_ptr<NavMeshData> {
        data->buildMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return std::move(data);
    };

    Soup soup = Gather(input, settings.agentMaxSlope);
    if (soup.skipped > 0) {
        Log::Warning("Navigation mesh: skipped " + std::to_string(soup.skipped) +
                     " triangles with non-finite corners");
    }
    if (soup.TriangleCount() == 0) {
        Log::Warning("Navigation mesh: no geometry to build from");
        return finish();
    }

    rcConfig cfg = MakeConfig(settings, soup);
    if (static_cast<long long>(cfg.width) * cfg.height > MAX_CELLS) {
        Log::Error("Navigation mesh: the level spans " + std::to_string(cfg.width) + " x " +
                   std::to_string(cfg.height) + " cells, more than " + std::to_string(MAX_CELLS) +
                   "; raise nav.cell_size");
        return finish();
    }

    BuildContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Failed(std::move(data), "heightfield");
    }
    if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), static_cast<int>(soup.vertices.size() / 3),
                              soup.triangles.data(), soup.areas.data(), soup.TriangleCount(), *solid,
                              cfg.walkableClimb)) {
        return Failed(std::move(data), "rasterising");
    }
    // Low obstacles become steps; ledges and spans without headroom are not walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return Failed(std::move(data), "compact heightfield");
    }
    solid.reset();
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
        return Failed(std::move(data), "erosion");
    }
    // Watershed regions: the best polygons for open rooms, and fast enough at level sizes.
    if (!rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Failed(std::move(data), "regions");
    }

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Failed(std::move(data), "contours");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Failed(std::move(data), "polygons");
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Failed(std::move(data), "height detail");
    }
    if (polys->npolys == 0) {
        Log::Warning("Navigation mesh: no walkable surface in the geometry");
        return finish();
    }
    if (polys->nverts >= 0xffff) {
        // Detour indexes a mesh's vertices with 16 bits.
        Log::Error("Navigation mesh: " + std::to_string(polys->nverts) +
                   " vertices, too many; raise nav.cell_size");
        return finish();
    }

    // ---------------------------------------------------------------- the Detour mesh

    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? POLY_FLAG_WALK : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return Failed(std::move(data), "Detour data");
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return Failed(std::move(data), "Detour mesh");
    }
    // A search may visit every polygon once; Detour's node pool holds at most 65535.
    const int maxNodes = std::clamp(polys->npolys + 16, 2048, 65000);
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), maxNodes))) {
        return Failed(std::move(data), "Detour query");
    }
    data->filter.setIncludeFlags(POLY_FLAG_WALK);
    data->filter.setExcludeFlags(0);
    data->polygonCount = polys->npolys;
    data->MapIslands();
    return finish();
}

}  // namespace engine::detail
