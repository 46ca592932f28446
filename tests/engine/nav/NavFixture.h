#pragma once
// Levels built in code for the navigation tests. The main one is two rooms side by side,
// 20 m x 10 m together, split at x = 0 by a wall with a 2 m doorway at z in [-1, 1]; a
// separate floor (the island, x in [13, 17]) lies beyond the east wall, out of reach.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

inline constexpr float WALL_HEIGHT = 3.0f;
inline constexpr float WALL_THICKNESS = 0.2f;

// A wall of the dividing line x = 0 from z0 to z1.
inline void AddDividerPiece(engine::NavMeshBuildInput& input, float z0, float z1) {
    input.AddBox({0, WALL_HEIGHT / 2, (z0 + z1) / 2}, {WALL_THICKNESS, WALL_HEIGHT, z1 - z0});
}

// The two rooms with the doorway centred on doorZ, doorWidth wide.
inline engine::NavMeshBuildInput TwoRooms(float doorZ = 0.0f, float doorWidth = 2.0f) {
    engine::NavMeshBuildInput input;
    input.AddBox({0, -0.1f, 0}, {20, 0.2f, 10});                            // floor, top at y = 0
    input.AddBox({0, WALL_HEIGHT / 2, 5.1f}, {20.4f, WALL_HEIGHT, 0.2f});   // north
    input.AddBox({0, WALL_HEIGHT / 2, -5.1f}, {20.4f, WALL_HEIGHT, 0.2f});  // south
    input.AddBox({-10.1f, WALL_HEIGHT / 2, 0}, {0.2f, WALL_HEIGHT, 10});    // west
    input.AddBox({10.1f, WALL_HEIGHT / 2, 0}, {0.2f, WALL_HEIGHT, 10});     // east
    AddDividerPiece(input, -5, doorZ - doorWidth / 2);
    AddDividerPiece(input, doorZ + doorWidth / 2, 5);
    input.AddBox({15, -0.1f, 0}, {4, 0.2f, 4});  // the island
    return input;
}

class NavTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::NavMesh::SetActive(nullptr);
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::NavMesh::SetActive(nullptr);
    }

    static std::shared_ptr<engine::NavMesh> UseTwoRooms(float doorZ = 0.0f) {
        auto mesh = engine::NavMesh::Build(TwoRooms(doorZ), engine::NavMeshBuildSettings{});
        engine::NavMesh::SetActive(mesh);
        return mesh;
    }

    static engine::NavMeshAgent* Agent(const engine::Vector3& position, const std::string& name = "Agent") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go->AddComponent<engine::NavMeshAgent>();
    }
};

}  // namespace hopscape_test
