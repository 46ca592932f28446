// Building navigation meshes from level geometry and querying them: paths, nearest points,
// rays, and what the build settings change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/math/Mathf.h"
#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using hopscape_test::TwoRooms;

namespace {

// Mirrors EAST_ROOM about x = 0. With the default doorway the divider is solid from z = 1 to 5, so
// the straight line between the two at z = 3 always meets the wall.
const Vector3 WEST_ROOM(-6, 0, 3);
// Walls snap to the voxel grid and surfaces read up to a cell height high.
constexpr float CELL = 0.13f;
constexpr float HEIGHT_ERROR = 0.06f;

float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
const Vector3 EAST_ROOM(6, 0, 3);

// Where the path crosses the dividing wall (x = 0), by linear interpolation between corners.
float CrossingZ(const NavMeshPath& path) {
    // Looks at each pair of neighbouring corners; a path with no corners or just one skips the
    // loop.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3& a = path.corners[i - 1];
        const Vector3& b = path.corners[i];
        // x = 0 counts as the east side, so exactly one of the two ends is negative and b.x - a.x
        // cannot be zero. From (-2, 1) to (2, -1) in x and z this gives 1 + (-2) * 2 / 4 = 0, the
        // middle of the doorway.
        if ((a.x < 0) != (b.x < 0)) return a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
    }
    // NaN compares false with everything, so the EXPECT_LE on the result fails for a path that
    // never crosses.
    return std::numeric_limits<float>::quiet_NaN();
}

// Inherits the clearing of the active mesh before and after each test. The tests here query the
// mesh that Build returns and never make it active.
class NavMeshTest : public hopscape_test::NavTest {};

TEST_F(NavMeshTest, TwoRoomsPathLeadsThroughTheDoorway) {
    auto mesh = NavMesh::Build(TwoRooms(), NavMeshBuildSettings{});
    ASSERT_FALSE(mesh->empty());

    NavMeshPath path = mesh->FindPath(WEST_ROOM, EAST_ROOM);
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the wall";
    EXPECT_LT(FlatDistance(path.corners.front(), WEST_ROOM), 0.01f);
    EXPECT_LT(FlatDistance(path.corners.back(), EAST_ROOM), 0.01f);
    // The walkable doorway is the 2 m opening less the agent radius (and up to a cell) each side.
    EXPECT_LE(std::fabs(CrossingZ(path)), 0.5f + 0.01f);
    // West room corner to the doorway's edge and on: longer than the 12 m straight line.
    EXPECT_GT(path.Length(), 12.5f);
    // Rounding both walkable door edges, about (-0.6, 0.5) and (0.6, 0.5), takes 5.95 + 1.2 + 5.95
    // = 13.1 m, so a path of 14 m would be a detour.
    EXPECT_LT(path.Length(), 14.0f);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0.0f, HEIGHT_ERROR) << "on the floor";

    // The same room needs no corners between the ends.
    NavMeshPath inside = mesh->FindPath({-8, 0, -3}, {-2, 0, 3});
    EXPECT_EQ(inside.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(inside.corners.size(), 2u);
}

TEST_F(NavMeshTest, UnreachableOrOffMeshEndsGivePartialOrInvalidPaths) {
    auto mesh = NavMesh::Build(TwoRooms(), NavMeshBuildSettings{});

    // The island is walkable floor at the same height as the rooms, so the destination itself can
    // be found on the mesh. Only the connection is lacking, which is what separates Partial from
    // the Invalid cases below.
    NavMeshPath toIsland = mesh->FindPath(WEST_ROOM, {15, 0, 0});
    EXPECT_EQ(toIsland.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(toIsland.corners.empty());
    // It ends against the east wall, as near the island as the rooms allow.
    EXPECT_NEAR(toIsland.corners.back().x, 10.0f - 0.5f, CELL);
    EXPECT_NEAR(toIsland.corners.back().z, 0.0f, 0.01f);

    // Each case spoils one end and keeps the other on the mesh, so either end alone must be enough
    // to make the path Invalid.
    const struct {
        const char* name;
        Vector3 from, to;
    } invalid[] = {
        {"destination in the sky", WEST_ROOM, {0, 50, 0}},
        {"start far outside the level", {60, 0, 60}, EAST_ROOM},
    };
    for (const auto& c : invalid) {
        NavMeshPath path = mesh->FindPath(c.from, c.to);
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid) << c.name;
        EXPECT_TRUE(path.corners.empty()) << c.name;
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinReach) {
    auto mesh = NavMesh::Build(TwoRooms(), NavMeshBuildSettings{});
    NavMeshHit hit;

    ASSERT_TRUE(mesh->SamplePosition({-5, 1, -2}, 2.0f, hit));
    EXPECT_NEAR(hit.position.x, -5, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, HEIGHT_ERROR);
    // The distance is measured in three dimensions: the probe hangs 1 m straight above the floor,
    // so all of it is height.
    EXPECT_NEAR(hit.distance, 1, HEIGHT_ERROR);

    // Inside the dividing wall: the walkable area stops a radius short of either face.
    EXPECT_FALSE(mesh->SamplePosition({-0.2f, 0, 3}, 0.2f, hit));
    // The west edge is near x = -0.6, which is 0.4 m from the probe: out of reach at 0.2 m, within
    // it at 1 m. The east edge near x = 0.6 is 0.8 m away, so the nearest point has to be the
    // western one.
    ASSERT_TRUE(mesh->SamplePosition({-0.2f, 0, 3}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, -0.1f - 0.5f, CELL);
    EXPECT_NEAR(hit.position.z, 3, 0.01f);

    EXPECT_FALSE(mesh->SamplePosition({0, 20, 0}, 5.0f, hit));
    // The same hit object still holds the result of the last successful query, so a failed one has
    // to clear the flag.
    EXPECT_FALSE(hit.hit);
    // This point lies over open floor, so only the search distance can cause a refusal. Negative
    // and NaN distances find nothing, while infinity is accepted as no limit.
    EXPECT_FALSE(mesh->SamplePosition({-5, 0, 0}, -1.0f, hit));
    EXPECT_FALSE(mesh->SamplePosition({-5, 0, 0}, std::numeric_limits<float>::quiet_NaN(), hit));
    EXPECT_TRUE(mesh->SamplePosition({-5, 0, 0}, std::numeric_limits<float>::infinity(), hit));
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesTheDoorway) {
    auto mesh = NavMesh::Build(TwoRooms(), NavMeshBuildSettings{});
    NavMeshHit hit;

    // Raycast returns true when the way is blocked, the reverse of SamplePosition, where true
    // means success.
    EXPECT_TRUE(mesh->Raycast(WEST_ROOM, EAST_ROOM, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -0.6f, CELL);
    EXPECT_NEAR(hit.position.z, 3, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 0.01f) << "the edge faces back into the west room";
    // From x = -6 to the walkable edge at x = -0.6 is 5.4 m; the ray stops a radius before the
    // wall's face.
    EXPECT_NEAR(hit.distance, 5.4f, CELL);

    EXPECT_FALSE(mesh->Raycast({-6, 0, 0}, {6, 0, 0}, hit));
    EXPECT_FALSE(hit.hit);
    // An unblocked ray reports its end point as the position.
    EXPECT_NEAR(hit.position.x, 6, 0.01f);

    EXPECT_TRUE(mesh->Raycast({40, 0, 40}, EAST_ROOM, hit)) << "a ray from off the mesh is blocked at once";
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavMeshTest, AgentSizeDecidesWhichDoorwaysConnect) {
    // What stays walkable is the door width less twice the radius: 2 - 1 = 1 m and 0.8 - 0.5 = 0.3
    // m connect the rooms, while 0.8 - 1 and 2 - 2.5 are negative and close the doorway.
    const struct {
        float doorWidth, agentRadius;
        NavMeshPathStatus expected;
    } cases[] = {
        {2.0f, 0.5f, NavMeshPathStatus::Complete},
        {0.8f, 0.5f, NavMeshPathStatus::Partial},  // narrower than the agent
        {0.8f, 0.25f, NavMeshPathStatus::Complete},
        {2.0f, 1.25f, NavMeshPathStatus::Partial},
    };
    for (const auto& c : cases) {
        NavMeshBuildSettings settings;
        settings.agentRadius = c.agentRadius;
        auto mesh = NavMesh::Build(TwoRooms(0, c.doorWidth), settings);
        EXPECT_EQ(mesh->FindPath(WEST_ROOM + Vector3(-1, 0, 0), EAST_ROOM).status, c.expected)
            << "door " << c.doorWidth << " m, radius " << c.agentRadius << " m";
    }
}

// A platform 1.5 m up at x in [6, 10], reached from the floor by a ramp or a step.
NavMeshBuildInput RampLevel(float rampDegrees, float stepHeight = 0) {
    NavMeshBuildInput input;
    input.AddBox({0, -0.1f, 0}, {20, 0.2f, 6});
    // A step height replaces the 1.5 m platform height. With rampDegrees at 0 no ramp is added,
    // and the side of the platform is the step.
    const float top = stepHeight > 0 ? stepHeight : 1.5f;
    input.AddBox({8, top / 2, 0}, {4, top, 6});
    if (rampDegrees > 0) {
        // Ground length of the ramp: 1.5 / tan 30° = 2.6 m, so that ramp starts at x = 3.4 and
        // meets the platform at x = 6. At 60° it is 0.87 m.
        const float run = top / std::tan(rampDegrees * Mathf::Deg2Rad);
        Quaternion tilt = Quaternion::AngleAxis(rampDegrees, {0, 0, 1});
        // Picks the sign that lifts the +x end, so the ramp climbs towards the platform whichever
        // way AngleAxis turns.
        if ((tilt * Vector3::Right()).y < 0) tilt = Quaternion::AngleAxis(-rampDegrees, {0, 0, 1});
        const float length = std::sqrt(run * run + top * top);
        const Vector3 middleOfSurface(6 - run / 2, top / 2, 0);
        // The box is centred half its 0.2 m thickness below the surface, along the tilted normal.
        // This puts its top face on the line from the floor to the platform's edge; centred on
        // that line, the ramp would stand 0.1 m proud and leave a lip.
        input.AddBox(middleOfSurface - (tilt * Vector3::Up()) * 0.1f, {length, 0.2f, 6}, tilt);
    }
    return input;
}

TEST_F(NavMeshTest, SlopesAndStepsAreWalkableUpToTheLimits) {
    const struct {
        const char* name;
        NavMeshBuildInput level;
        NavMeshPathStatus expected;
    } cases[] = {
        {"a 30 degree ramp", RampLevel(30), NavMeshPathStatus::Complete},
        {"a 60 degree ramp", RampLevel(60), NavMeshPathStatus::Partial},
        {"a 0.2 m step", RampLevel(0, 0.2f), NavMeshPathStatus::Complete},
        {"a 0.5 m step", RampLevel(0, 0.5f), NavMeshPathStatus::Partial},
    };
    for (const auto& c : cases) {
        auto mesh = NavMesh::Build(c.level, NavMeshBuildSettings{});
        // The target height suits the 1.5 m platform. Over the 0.2 m and 0.5 m steps it hangs 1.3
        // m and 1 m above the surface, and the query has to find the platform below.
        NavMeshPath path = mesh->FindPath({-5, 0, 0}, {8, 1.5f, 0});
        EXPECT_EQ(path.status, c.expected) << c.name;
    }
}

TEST_F(NavMeshTest, TrianglesCountFromBothSidesUnlessTheSourceIsNotWalkable) {
    // A 10 m square from a unit quad, scaled and moved; wound once each way.
    const std::vector<Vector3> quad = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The two index lists describe the same triangles with the last two indices of each swapped,
    // which flips the facing and nothing else.
    const struct {
        const char* name;
        std::vector<int> triangles;
        bool walkable;
        bool expectFloor;
    } cases[] = {
        {"facing up", {0, 2, 1, 0, 3, 2}, true, true},
        {"facing down", {0, 1, 2, 0, 2, 3}, true, true},
        {"marked not walkable", {0, 2, 1, 0, 3, 2}, false, false},
    };
    for (const auto& c : cases) {
        NavMeshBuildInput input;
        input.AddMesh(quad, c.triangles, {100, 2, 0}, Quaternion::Euler(0, 45, 0), {5, 1, 5}, c.walkable);
        LogCapture log;
        auto mesh = NavMesh::Build(input, NavMeshBuildSettings{});
        NavMeshHit hit;
        // The centre would pass at any rotation. The probe at x = 106 checks the turn: unturned,
        // the square ends at x = 105, beyond the 0.3 m reach.
        EXPECT_EQ(mesh->SamplePosition({100, 2, 0}, 0.5f, hit), c.expectFloor) << c.name;
        // Turned 45 degrees, the square's corner reaches 7 m along x.
        EXPECT_EQ(mesh->SamplePosition({106, 2, 0}, 0.3f, hit), c.expectFloor) << c.name;
        EXPECT_EQ(mesh->empty(), !c.expectFloor) << c.name;
    }
}

TEST_F(NavMeshTest, RotatedBoxesLieWhereTheirRotationPutsThem) {
    NavMeshBuildInput input;
    // 2 m across x and 12 m along z before turning; a quarter turn lays it along x.
    input.AddBox({0, -0.1f, 0}, {2, 0.2f, 12}, Quaternion::Euler(0, 90, 0));
    auto mesh = NavMesh::Build(input, NavMeshBuildSettings{});
    NavMeshHit hit;
    // After the turn the floor spans x from -6 to 6 and z from -1 to 1. The first probe is on it;
    // the second, at z = 5, is 4 m from its edge with a reach of 2 m.
    EXPECT_TRUE(mesh->SamplePosition({5, 0, 0}, 0.1f, hit));
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 5}, 2.0f, hit));
}

TEST_F(NavMeshTest, MalformedInputThrowsAndBadDataIsSkipped) {
    NavMeshBuildInput input;
    // Index 2 asks for a third vertex where only two are given. The next two calls fail on an
    // index count that is not a multiple of three and on a negative index.
    EXPECT_THROW(input.AddMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, {}, Quaternion::Identity(), Vector3::One()),
                 ArgumentException);
    EXPECT_THROW(input.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), ArgumentException);
    EXPECT_THROW(input.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, -1}), ArgumentException);
    EXPECT_TRUE(input.sources.empty()) << "a refused mesh adds nothing";

    NavMeshBuildInput raw;
    // Writing to sources directly bypasses the checks of the Add methods, so Build has to find the
    // bad index 1 itself.
    raw.sources.push_back({{{0, 0, 0}}, {0, 0, 1}, true});
    EXPECT_THROW(NavMesh::Build(raw, NavMeshBuildSettings{}), ArgumentException);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* field;
        // A plain function pointer accepts only lambdas without captures, which is why the
        // cellSize case makes its own NaN instead of using the local one.
        void (*spoil)(NavMeshBuildSettings&);
    } settingsCases[] = {
        {"agentRadius", [](NavMeshBuildSettings& s) { s.agentRadius = -0.1f; }},
        {"agentHeight", [](NavMeshBuildSettings& s) { s.agentHeight = 0; }},
        {"agentMaxSlope", [](NavMeshBuildSettings& s) { s.agentMaxSlope = 90; }},
        {"cellSize", [](NavMeshBuildSettings& s) { s.cellSize = std::numeric_limits<float>::quiet_NaN(); }},
        {"cellHeight", [](NavMeshBuildSettings& s) { s.cellHeight = -1; }},
    };
    for (const auto& c : settingsCases) {
        NavMeshBuildSettings settings;
        c.spoil(settings);
        try {
            NavMesh::Build(TwoRooms(), settings);
            // Reached only if Build returns. The field names in the table double as the expected
            // ParamName, so renaming a setting means changing both.
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.field);
        }
    }

    // A triangle with a non-finite corner is left out; the rest of the level still builds.
    NavMeshBuildInput spoilt = TwoRooms();
    // The indices are valid, so AddTriangles takes the triangle; it is Build that drops it and
    // logs the count.
    spoilt.AddTriangles({{nan, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    LogCapture log;
    auto mesh = NavMesh::Build(spoilt, NavMeshBuildSettings{});
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning, "Navigation mesh: skipped 1 triangles with non-finite corners"));
    EXPECT_EQ(mesh->FindPath(WEST_ROOM, EAST_ROOM).status, NavMeshPathStatus::Complete);
}

TEST_F(NavMeshTest, EmptyInputGivesAnEmptyMeshThatAnswersEveryQueryWithNo) {
    LogCapture log;
    auto mesh = NavMesh::Build(NavMeshBuildInput{}, NavMeshBuildSettings{});
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->empty());
    EXPECT_EQ(mesh->PolygonCount(), 0);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Navigation mesh: no geometry to build from"));
    NavMeshHit hit;
    EXPECT_EQ(mesh->FindPath({0, 0, 0}, {1, 0, 0}).status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 10, hit));
    // For a ray, true means blocked, so this is the "no" of an empty mesh.
    EXPECT_TRUE(mesh->Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(NavMeshTest, AHugeLevelIsRefusedInsteadOfExhaustingMemory) {
    NavMeshBuildInput input;
    // At the default 0.125 m cell, 2000 m is 16000 cells a side, or 256 million in all. The build
    // logs an error and returns an empty mesh, not null.
    input.AddBox({0, -0.1f, 0}, {2000, 0.2f, 2000});
    LogCapture log;
    auto mesh = NavMesh::Build(input, NavMeshBuildSettings{});
    EXPECT_TRUE(mesh->empty());
    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "Navigation mesh: the level spans 16000 x 16000 cells, more than 4194304; raise "
                      "nav.cell_size"));
}

TEST_F(NavMeshTest, SettingsKeysOverrideTheDefaultsWhenUsable) {
    // Runs even when an assertion leaves the test early, so the overrides do not leak into later
    // tests. It writes the struct's defaults, not the values that were set before.
    struct Restore {
        ~Restore() {
            NavMeshBuildSettings d;
            Settings::Override("nav.agent_radius", std::to_string(d.agentRadius));
            Settings::Override("nav.cell_size", std::to_string(d.cellSize));
            Settings::Override("nav.agent_max_slope", std::to_string(d.agentMaxSlope));
        }
    } restore;
    Settings::Override("nav.agent_radius", "0.25");
    Settings::Override("nav.cell_size", "-1");
    Settings::Override("nav.agent_max_slope", "95");
    LogCapture log;
    // Each key is judged on its own: the two unusable values fall back to their defaults while the
    // radius of 0.25 still applies. The log capture has to exist before this call to see the
    // warnings.
    NavMeshBuildSettings s = NavMeshBuildSettings::FromSettings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.25f);
    EXPECT_FLOAT_EQ(s.cellSize, NavMeshBuildSettings{}.cellSize);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, NavMeshBuildSettings{}.agentMaxSlope);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Setting nav.cell_size is out of range: -1; using 0.125"));
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning, "Setting nav.agent_max_slope is out of range: 95; using 45"));
    // The build takes the settings by default: the thinner agent fits a 0.8 m door.
    auto mesh = NavMesh::Build(TwoRooms(0, 0.8f));
    // With the default radius of 0.5 the same 0.8 m door gives a Partial path, so the Complete
    // below shows that the override reached the build.
    EXPECT_FLOAT_EQ(mesh->Settings().agentRadius, 0.25f);
    EXPECT_EQ(mesh->FindPath(WEST_ROOM, EAST_ROOM).status, NavMeshPathStatus::Complete);
}

}  // namespace
