// The steal scene as the rivals will walk it: from the catwalk a path reaches every slot of
// every room, the upper floors included, and a room's locked doors cut it for everyone but the
// room's owner (whose character passes its own doors, so it plans as if they were open).
#include <gtest/gtest.h>

#include <string>

#include "engine/app/SceneNavBaker.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "game/app/TypeRegistration.h"
#include "game/steal/SmRoom.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

class StealNavTest : public hopscape_test::RuntimeTest {
protected:
    std::vector<SmRoom*> rooms;
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterAllTypes();
        std::string error;
        ASSERT_TRUE(engine::LoadSceneFile("StealWorld", engine::SceneManager::GetActiveScene(), error))
            << error;
        rooms = engine::SceneManager::FindObjectsOfType<SmRoom>();
    }
    void TearDown() override {
        engine::NavMesh::SetActive(nullptr);
        RuntimeTest::TearDown();
    }
    static engine::NavMeshPathStatus PathTo(const engine::Vector3& to) {
        return engine::NavMesh::Active()->FindPath({0, 0.1f, 0}, to).status;
    }
    static void SetDoors(SmRoom& room, bool standing) {
        for (SmAuthDoor* door : room.Doors()) door->GetGameObject().SetActive(standing);
    }
};

TEST_F(StealNavTest, EverySlotOfEveryRoomIsReachableFromTheCatwalk) {
    ASSERT_EQ(rooms.size(), 6u);
    engine::SceneNavBaker::Bake();
    ASSERT_TRUE(engine::NavMesh::Active());
    int slots = 0;
    for (SmRoom* room : rooms) {
        ASSERT_EQ(room->floors.size(), 2u);
        for (const auto& floor : room->floors) {
            ASSERT_EQ(floor->slots.size(), 8u);
            for (const auto& slot : floor->slots) {
                SCOPED_TRACE(slot->GetGameObject().Path());
                EXPECT_EQ(PathTo(slot->GetTransform().Position()), engine::NavMeshPathStatus::Complete);
                ++slots;
            }
        }
    }
    EXPECT_EQ(slots, 96);
}

TEST_F(StealNavTest, ALockedRoomsDoorsCutThePathForEveryoneButItsOwner) {
    SmRoom* locked = rooms[2];
    SetDoors(*locked, true);
    engine::SceneNavBaker::Bake();
    for (const auto& floor : locked->floors) {
        for (const auto& slot : floor->slots) {
            SCOPED_TRACE(slot->GetGameObject().Path());
            EXPECT_NE(PathTo(slot->GetTransform().Position()), engine::NavMeshPathStatus::Complete);
        }
    }
    for (const auto& slot : rooms[3]->floors[1]->slots) {
        EXPECT_EQ(PathTo(slot->GetTransform().Position()), engine::NavMeshPathStatus::Complete)
            << "other rooms stay open";
    }
    // The owner's character does not collide with its own doors: it walks the mesh without them.
    SetDoors(*locked, false);
    engine::SceneNavBaker::Bake();
    for (const auto& floor : locked->floors) {
        for (const auto& slot : floor->slots) {
            EXPECT_EQ(PathTo(slot->GetTransform().Position()), engine::NavMeshPathStatus::Complete);
        }
    }
}

}  // namespace
