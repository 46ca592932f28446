// Agents walking the two-room level frame by frame: moving themselves, or planning for a
// character that moves itself and writes its position back, as the rivals of the steal mode do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/engine/nav/NavFixture.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;
const Vector3 WEST_ROOM(-6, 0, 3);
const Vector3 EAST_ROOM(6, 0, 3);
constexpr float HEIGHT_ERROR = 0.06f;

float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// What a walk looked like, frame by frame.
struct Walk {
    std::vector<Vector3> positions;
    std::vector<float> remaining;
    int frames = 0;

    // Where the walk crossed the dividing wall (x = 0); NaN if it never did.
    float CrossingZ() const {
        for (size_t i = 1; i < positions.size(); ++i) {
            const Vector3& a = positions[i - 1];
            const Vector3& b = positions[i];
            if ((a.x < 0) != (b.x < 0)) return a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
        }
        return std::nanf("");
    }
    bool RemainingNeverGrew() const {
        for (size_t i = 1; i < remaining.size(); ++i) {
            if (remaining[i] > remaining[i - 1] + 1e-3f) return false;
        }
        return true;
    }
};

class NavMeshAgentTest : public hopscape_test::NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        UseTwoRooms();
    }

    // Runs frames until the agent has no path or `maxFrames` passed.
    static Walk WalkOn(NavMeshAgent* agent, int maxFrames) {
        Walk w;
        for (int i = 0; i < maxFrames && agent->HasPath(); ++i) {
            Frames(1, DT);
            w.positions.push_back(agent->NextPosition());
            w.remaining.push_back(agent->RemainingDistance());
            ++w.frames;
        }
        return w;
    }

    // A character that moves itself, as the rivals' motor does: each frame it reads the desired
    // velocity while the agent is farther than its stopping distance, moves by it, and writes
    // its position back. The agent must not touch the transform.
    static Walk DriveLikeARival(NavMeshAgent* agent, int frames) {
        Walk w;
        Transform& t = agent->GetTransform();
        for (int i = 0; i < frames; ++i) {
            Vector3 v =
                agent->RemainingDistance() > agent->stoppingDistance ? agent->DesiredVelocity() : Vector3{};
            t.SetPosition(t.Position() + Vector3(v.x, 0, v.z) * DT);
            agent->SetNextPosition(t.Position());
            const Vector3 before = t.Position();
            const Quaternion turned = t.Rotation();
            Frames(1, DT);
            EXPECT_EQ(t.Position(), before) << "frame " << i;
            EXPECT_EQ(t.Rotation(), turned) << "frame " << i;
            w.positions.push_back(t.Position());
            w.remaining.push_back(agent->RemainingDistance());
            ++w.frames;
        }
        return w;
    }
};

TEST_F(NavMeshAgentTest, WalksThroughTheDoorwayAndStopsAtTheStoppingDistance) {
    NavMeshAgent* agent = Agent(WEST_ROOM);
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(EAST_ROOM));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_NEAR(agent->RemainingDistance(), agent->Path().Length(), 1e-4f);

    // It heads for the doorway (south-east), not straight at the target (east).
    Vector3 first = agent->DesiredVelocity();
    EXPECT_NEAR(first.Magnitude(), agent->speed, 1e-3f);
    EXPECT_GT(first.x, 0);
    EXPECT_LT(first.z / first.x, -0.3f);

    Walk w;
    for (int i = 0; i < 600; ++i) {
        Frames(1, DT);
        w.positions.push_back(agent->GetTransform().Position());
        w.remaining.push_back(agent->RemainingDistance());
    }
    EXPECT_LE(std::fabs(w.CrossingZ()), 0.5f + 0.01f) << "through the walkable part of the doorway";
    EXPECT_TRUE(w.RemainingNeverGrew());
    EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 0.02f);
    EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), EAST_ROOM), 1.0f, 0.02f);
    EXPECT_TRUE(agent->HasPath()) << "stopped short of the end, the path stays";
    EXPECT_EQ(agent->DesiredVelocity(), Vector3{});
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-3f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0, HEIGHT_ERROR);
    // The agent turned its transform to where it was walking on the last stretch.
    const Vector3 stretch = (w.positions[230] - w.positions[160]).Normalized();
    EXPECT_GT(Vector3::Dot(agent->GetTransform().Forward(), stretch), 0.99f);
}

TEST_F(NavMeshAgentTest, ArrivingAtTheEndDropsThePathAndZeroesTheDistance) {
    NavMeshAgent* agent = Agent(WEST_ROOM);
    ASSERT_TRUE(agent->SetDestination(EAST_ROOM));
    Walk w = WalkOn(agent, 900);
    EXPECT_LT(w.frames, 900) << "arrived";
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete) << "the status of the path just walked";
    EXPECT_LT(FlatDistance(agent->NextPosition(), EAST_ROOM), 0.02f);
    EXPECT_TRUE(w.RemainingNeverGrew());
}

TEST_F(NavMeshAgentTest, ACharacterThatMovesItselfArrivesWhileTheAgentOnlyPlans) {
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* agent = Agent(WEST_ROOM);
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->stoppingDistance = stopping;
        agent->speed = 4.0f;
        ASSERT_TRUE(agent->SetDestination(EAST_ROOM));
        Walk w = DriveLikeARival(agent, 600);
        EXPECT_LE(std::fabs(w.CrossingZ()), 0.5f + 0.05f);
        EXPECT_LE(agent->RemainingDistance(), stopping + 0.02f);
        EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), EAST_ROOM), stopping, 0.03f);
        EXPECT_LT(FlatDistance(agent->NextPosition(), agent->GetTransform().Position()), 0.02f)
            << "the agent follows the character";
        DestroyImmediate(&agent->GetGameObject());
    }
}

TEST_F(NavMeshAgentTest, AnUnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    NavMeshAgent* agent = Agent(WEST_ROOM);
    const Vector3 island(15, 0, 0);
    ASSERT_TRUE(agent->SetDestination(island));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    NavMeshPath path = agent->Path();
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.13f) << "against the east wall";
    EXPECT_NEAR(path.corners.back().z, 0, 0.01f);

    WalkOn(agent, 900);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(agent->NextPosition().x, 9.5f, 0.13f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);

    // Nowhere near the mesh: refused, and the agent keeps what it had.
    ASSERT_TRUE(agent->SetDestination(WEST_ROOM));
    EXPECT_FALSE(agent->SetDestination({0, 50, 0}));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);

    NavMeshAgent* fresh = Agent(EAST_ROOM, "Fresh");
    EXPECT_FALSE(fresh->SetDestination({0, 50, 0}));
    EXPECT_EQ(fresh->PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(fresh->HasPath());
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesDestinationsUntilWarpedOn) {
    LogCapture log;
    NavMeshAgent* agent = Agent({40, 0, 40});
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(EAST_ROOM));
    EXPECT_FALSE(agent->SetDestination(EAST_ROOM));
    EXPECT_EQ(log->Count(LogLevel::Warning,
                         "NavMeshAgent Agent: SetDestination needs an agent on a navigation mesh"),
              1)
        << "warned once, not every call";
    Frames(10, DT);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(40, 0, 40))
        << "an agent off the mesh leaves its transform be";

    EXPECT_FALSE(agent->Warp({0, 0, 60}));
    EXPECT_FALSE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->Warp({5, 0.5f, -2}));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {5, 0, -2}), 0.01f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0, HEIGHT_ERROR) << "on the floor";
    EXPECT_TRUE(agent->SetDestination(EAST_ROOM));
    Frames(1, DT);
    EXPECT_TRUE(agent->Warp(WEST_ROOM));
    EXPECT_FALSE(agent->HasPath()) << "a warp drops the path";
    EXPECT_EQ(agent->Velocity(), Vector3{});
}

TEST_F(NavMeshAgentTest, AgentsMoveOverToANewActiveMeshAndPlanAgain) {
    NavMesh::SetActive(nullptr);
    NavMeshAgent* agent = Agent(WEST_ROOM);
    EXPECT_FALSE(agent->IsOnNavMesh());
    Frames(5, DT);

    // The mesh arrives later (a scene built it at load): the agent steps onto it.
    UseTwoRooms();
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(EAST_ROOM));
    Frames(20, DT);

    // The level changes under it: the doorway moves to z = 3. The agent plans again on the new
    // mesh and goes through the new doorway.
    UseTwoRooms(3.0f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    Walk w = WalkOn(agent, 900);
    EXPECT_NEAR(w.CrossingZ(), 3.0f, 0.55f);
    EXPECT_LT(FlatDistance(agent->NextPosition(), EAST_ROOM), 0.02f);

    NavMesh::SetActive(nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->SetDestination(WEST_ROOM));
}

TEST_F(NavMeshAgentTest, WrittenPositionsStayOnTheMeshAndJumpsReplaceTheAgent) {
    NavMeshAgent* agent = Agent({-2, 0, 3});
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination({-8, 0, 3}));

    // A push into the dividing wall holds the agent at the wall on its own side, though the
    // far side's edge is nearer to the point written.
    agent->SetNextPosition({0.05f, 0, 3});
    EXPECT_NEAR(agent->NextPosition().x, -0.7f, 0.13f);
    EXPECT_NEAR(agent->NextPosition().z, 3, 0.01f);

    // A teleport into the other room: the agent stands there and plans from there.
    agent->SetNextPosition({6, 1, -3});
    EXPECT_LT(FlatDistance(agent->NextPosition(), {6, 1, -3}), 0.01f);
    EXPECT_TRUE(agent->HasPath());
    NavMeshPath path = agent->Path();
    ASSERT_GE(path.corners.size(), 3u) << "back through the doorway";
    EXPECT_GT(agent->RemainingDistance(), 14.0f);

    // The character's origin may sit above its feet; small heights above the floor stay.
    agent->SetNextPosition({5, 1, -3});
    EXPECT_NEAR(agent->NextPosition().y, 0, HEIGHT_ERROR)
        << "baseOffset 0: the simulated position is the floor";
}

TEST_F(NavMeshAgentTest, AFallToTheFloorBelowPutsTheAgentOnThatFloor) {
    // A gallery 3 m up over the west half of a hall, with no way between the two.
    NavMeshBuildInput input;
    input.AddBox({0, -0.1f, 0}, {20, 0.2f, 10});
    input.AddBox({-5, 2.9f, 0}, {10, 0.2f, 10});
    NavMesh::SetActive(NavMesh::Build(input, NavMeshBuildSettings{}));

    NavMeshAgent* agent = Agent({-5, 3, 0});
    agent->updatePosition = false;
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->NextPosition().y, 3, HEIGHT_ERROR);
    ASSERT_TRUE(agent->SetDestination({-2, 3, 2}));

    // The character drops through a hole: same place across, one floor down.
    agent->SetNextPosition({-5, 0, 0});
    EXPECT_NEAR(agent->NextPosition().y, 0, HEIGHT_ERROR);
    EXPECT_LT(FlatDistance(agent->NextPosition(), {-5, 0, 0}), 0.01f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial) << "the gallery is out of reach from below";
}

TEST_F(NavMeshAgentTest, StoppedAgentsBrakeAndKeepTheirPath) {
    NavMeshAgent* agent = Agent(WEST_ROOM);
    ASSERT_TRUE(agent->SetDestination(EAST_ROOM));
    Frames(60, DT);
    ASSERT_GT(agent->Velocity().Magnitude(), 3.0f);

    agent->isStopped = true;
    EXPECT_EQ(agent->DesiredVelocity(), Vector3{});
    Frames(40, DT);  // 3.5 m/s at 8 m/s² brakes within 0.44 s
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-4f);
    const Vector3 held = agent->GetTransform().Position();
    Frames(30, DT);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_TRUE(agent->HasPath());

    agent->isStopped = false;
    WalkOn(agent, 900);
    EXPECT_LT(FlatDistance(agent->NextPosition(), EAST_ROOM), 0.02f);

    ASSERT_TRUE(agent->SetDestination(WEST_ROOM));
    Frames(30, DT);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->DesiredVelocity(), Vector3{});
    Frames(60, DT);
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-4f);
}

TEST_F(NavMeshAgentTest, TheAgentMovesByGameTimeAndLeavesWhatItIsToldNotToTouch) {
    NavMeshAgent* agent = Agent(WEST_ROOM);
    agent->updateRotation = false;
    agent->baseOffset = 1.0f;
    agent->GetTransform().SetRotation(Quaternion::Euler(0, 200, 0));
    const Quaternion facing = agent->GetTransform().Rotation();
    ASSERT_TRUE(agent->SetDestination(EAST_ROOM));

    Time::SetTimeScale(0);
    Frames(30, DT);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), WEST_ROOM), 1e-4f) << "paused game time";
    EXPECT_NEAR(agent->GetTransform().Position().y, 1.0f, HEIGHT_ERROR)
        << "placed baseOffset above the floor";

    Time::SetTimeScale(1);
    Frames(60, DT);
    EXPECT_GT(FlatDistance(agent->GetTransform().Position(), WEST_ROOM), 1.0f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 1.0f, HEIGHT_ERROR);
    EXPECT_EQ(agent->GetTransform().Rotation(), facing);

    // Moving the transform from outside moves the agent along.
    agent->GetTransform().SetPosition({-3, 1, -3});
    Frames(1, DT);
    EXPECT_LT(FlatDistance(agent->NextPosition(), {-3, 0, -3}), 0.1f);
}

TEST_F(NavMeshAgentTest, DisabledAndDestroyedAgentsDropOutOfTheFrame) {
    NavMeshAgent* a = Agent(WEST_ROOM, "A");
    NavMeshAgent* b = Agent({-6, 0, -3}, "B");
    ASSERT_TRUE(a->SetDestination(EAST_ROOM));
    ASSERT_TRUE(b->SetDestination({6, 0, -3}));
    Frames(10, DT);

    a->SetEnabled(false);
    const Vector3 parked = a->GetTransform().Position();
    EXPECT_FALSE(a->HasPath());
    DestroyImmediate(&b->GetGameObject());
    Frames(30, DT);
    EXPECT_EQ(a->GetTransform().Position(), parked);

    a->SetEnabled(true);
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_FALSE(a->HasPath()) << "a disabled agent forgets its destination";
    ASSERT_TRUE(a->SetDestination(EAST_ROOM));
    WalkOn(a, 900);
    EXPECT_LT(FlatDistance(a->NextPosition(), EAST_ROOM), 0.02f);
}

// Two agents meeting head on in the west room: with avoidance they step around each other,
// without it they walk through each other (only colliders would part them).
TEST_F(NavMeshAgentTest, AvoidingAgentsPassEachOtherHeadOnWithoutTouching) {
    for (bool avoid : {true, false}) {
        SCOPED_TRACE(avoid ? "avoiding" : "not avoiding");
        NavMeshAgent* a = Agent({-9, 0, 2}, "A");
        NavMeshAgent* b = Agent({-1, 0, 2}, "B");
        for (NavMeshAgent* agent : {a, b}) {
            agent->avoidOthers = avoid;
            agent->radius = 0.5f;
        }
        ASSERT_TRUE(a->SetDestination({-1, 0, 2}));
        ASSERT_TRUE(b->SetDestination({-9, 0, 2}));
        float closest = 100;
        for (int i = 0; i < 600 && (a->HasPath() || b->HasPath()); ++i) {
            Frames(1, DT);
            closest = std::min(closest, FlatDistance(a->NextPosition(), b->NextPosition()));
        }
        if (avoid) {
            EXPECT_GT(closest, 0.9f) << "kept about their radii apart";
        } else {
            EXPECT_LT(closest, 0.2f);
        }
        EXPECT_LT(FlatDistance(a->NextPosition(), {-1, 0, 2}), 0.3f) << "both still arrive";
        EXPECT_LT(FlatDistance(b->NextPosition(), {-9, 0, 2}), 0.3f);
        DestroyImmediate(&a->GetGameObject());
        DestroyImmediate(&b->GetGameObject());
    }
}

}  // namespace
