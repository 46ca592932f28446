#pragma once
// How a navigation mesh is cut from the level: the size of the agents it is made for and the
// resolution of the voxel grid it is built on. The agent defaults match CharacterController's,
// so a character driven along a path can climb every step and slope on it.
//
// Settings keys override the defaults (FromSettings): "nav.agent_radius", "nav.agent_height",
// "nav.agent_max_climb", "nav.agent_max_slope", "nav.cell_size", "nav.cell_height",
// "nav.min_region_area".
namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     // m; the walkable area keeps this far from walls and edges
    float agentHeight = 2.0f;     // m; headroom needed under ceilings and overhangs
    float agentMaxClimb = 0.3f;   // m; highest step up or down that stays connected
    float agentMaxSlope = 45.0f;  // degrees; steeper surfaces are not walkable
    // Voxel size. Smaller follows walls and ledges more closely and builds more slowly (the
    // work grows with the level's area over cellSize²). The radius is rounded up to whole cells,
    // the climb down to whole cell heights, so 0.125 m keeps a 0.5 m radius exact. Walls land
    // on the grid, so walkable edges sit up to one cellSize further from them than the radius;
    // surface heights on the mesh read up to one cellHeight high.
    float cellSize = 0.125f;     // m, horizontal
    float cellHeight = 0.05f;    // m, vertical
    float minRegionArea = 0.5f;  // m²; separate walkable patches smaller than this are dropped

    // The defaults above, each replaced by its settings key when that holds a usable value.
    // An unusable value (negative, a zero size, a slope outside (0, 90)) is logged and ignored.
    static NavMeshBuildSettings FromSettings();

    // Throws ArgumentOutOfRangeException naming the first field that cannot be built with.
    void Validate() const;
};

}  // namespace engine
