#pragma once
// The Recast pipeline: triangles to voxels, voxels to walkable regions, regions to polygons,
// polygons to a Detour mesh with its query object.
#include <memory>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/internal/NavMeshData.h"

namespace engine::detail {

// Settings and input are already validated. Failures are logged and give an empty mesh.
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildInput& input,
                                              const NavMeshBuildSettings& settings);

}  // namespace engine::detail
