// The rivals on the small map with a navigation mesh under it: their wealth from their look,
// their starting stock, the order of their tasks, a theft of the player's monster walked home
// through the gate, the knock-down that foils it, the thief limit and the lock, and the escape
// from the player's locked room.
#include <gtest/gtest.h>

#include <string>

#include "StealFixture.h"
#include "engine/app/SceneNavBaker.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/data/SkinType.h"
#include "game/steal/SmAIController.h"

using namespace hopscape_test;
using engine::Vector3;

namespace {

class StealRivalTest : public StealTest {
protected:
    BarePlayer* player = nullptr;
    engine::LogCapture capture;

    void TearDown() override {
        SmAIController::randomLook = nullptr;
        engine::NavMesh::SetActive(nullptr);
        StealTest::TearDown();
    }
    // The map with its mesh, the player in room A with a Common monster in its first slot, the
    // player's room open to thieves.
    void Start() {
        Map();
        map->GetGameObject().AddComponent<engine::NavMeshSurface>();
        for (SmRoom* room : rooms) {
            // Wide enough that a thief heading for its start point passes through it from any side.
            if (auto* gate = room->roomGateTrigger->GetComponent<engine::BoxCollider>())
                gate->size = {12, 3, 4};
        }
        engine::SceneNavBaker::Bake();
        SmData::Cache().money = 100000;
        SmData::Cache().tutorialStep = 4;
        SmData::Write();
        Frames(1);
        player = Player(rooms[0]);
        rooms[0]->SetLock(false, 0);
        Frames(1);
    }
    Monster* PlayerMonster(int slotId = 0, int species = 0) {
        Monster* m = map->CreateMonster(species, MonsterVariant::Normal, rooms[0]->GetSlot(slotId));
        SmData::SaveMonster();
        return m;
    }
    // A rival in `room` with a look of the given skin ids (character, backpack, pet).
    SmAIController* Rival(SmRoom* room, const std::string& name, int character = 0, int backpack = 0,
                          int pet = 0) {
        SmAIController::randomLook = [=](engine::Transform& parent) {
            auto* model = engine::GameObject::Create("Model", &parent);
            auto* skin = model->AddComponent<CharacterSkin>();
            skin->ids = {
                {SkinType::Character, character}, {SkinType::Backpack, backpack}, {SkinType::Pet, pet}};
            parent.GetGameObject().SetName("AI_" + std::to_string(character));
            return skin;
        };
        auto* go = CharacterObject("Rival", room->StartPoint().Position());
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.4f;
        agent->height = 1.8f;
        agent->acceleration = 30;
        agent->avoidOthers = true;
        auto* rival = go->AddComponent<SmAIController>();
        rival->holdPoint =
            Node("Hold", &go->GetTransform(), room->StartPoint().Position() + Vector3(0, 2.5f, 0));
        rival->SetDisplayName(name);
        rival->Init(room);
        return rival;
    }
    // Runs until `done` holds, at most `seconds`; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Walls around room A with a doorway at the gate, so a locked door keeps one inside.
    void WallRoomA() {
        const Vector3 c = rooms[0]->GetTransform().Position();
        Box(Node("WallL", nullptr, c + Vector3(-5.2f, 1.5f, 0)), {0.4f, 3, 13}, false);
        Box(Node("WallR", nullptr, c + Vector3(5.2f, 1.5f, 0)), {0.4f, 3, 13}, false);
        Box(Node("WallB", nullptr, c + Vector3(0, 1.5f, 6.2f)), {10.8f, 3, 0.4f}, false);
        Box(Node("FrontL", nullptr, c + Vector3(-3.35f, 1.5f, -6.5f)), {3.7f, 3, 0.3f}, false);
        Box(Node("FrontR", nullptr, c + Vector3(3.35f, 1.5f, -6.5f)), {3.7f, 3, 0.3f}, false);
        engine::Physics::SyncTransforms();
        engine::SceneNavBaker::Bake();
    }
    bool Logged(const std::string& text) const { return capture->Contains(engine::LogLevel::Info, text); }
};

TEST_F(StealRivalTest, WealthFollowsTheLook) {
    struct Case {
        int character, backpack, pet;
        StealAIType type;
    } cases[] = {
        {0, 0, 0, StealAIType::Poor},   {2, 0, 3, StealAIType::Poor},   {2, 4, 0, StealAIType::Poor},
        {3, 0, 0, StealAIType::Normal}, {5, 0, 0, StealAIType::Normal}, {5, 0, 1, StealAIType::Rich},
        {3, 2, 0, StealAIType::Rich},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.character) + "/" + std::to_string(c.backpack) + "/" +
                     std::to_string(c.pet));
        EXPECT_EQ(SmAIController::TypeFromLook(c.character, c.backpack, c.pet), c.type);
    }
}

TEST_F(StealRivalTest, StartingMoneyAndStockFollowTheWealthClass) {
    Start();
    for (int seed = 0; seed < 12; ++seed) {
        engine::Random::InitState(100 + static_cast<uint64_t>(seed));
        const bool normal = seed % 2 == 1;
        SmRoom* room = Room("Extra" + std::to_string(seed), {0, 0, 60.0f + 30 * seed});
        SmAIController* rival = Rival(room, "R" + std::to_string(seed), normal ? 5 : 1);
        SCOPED_TRACE(seed);
        EXPECT_EQ(rival->GetGameObject().Name(),
                  "R" + std::to_string(seed) + " (AI_" + (normal ? "5" : "1") + ")");
        EXPECT_EQ(room->MaxFloorIdx(), 0);
        EXPECT_TRUE(room->IsLocked()) << "a rival's room starts locked";
        int stock = 0;
        for (SmMonsterSlot* slot : room->GetSlots()) {
            Monster* m = slot->CurrMonster();
            if (!m) continue;
            ++stock;
            EXPECT_EQ(m->Stage(), MonsterStage::InSlot);
            EXPECT_EQ(m->Owner(), rival);
            if (normal) {
                EXPECT_TRUE(m->Rarity() == MonsterRarity::Rare || m->Rarity() == MonsterRarity::Epic);
                EXPECT_NE(m->variant, MonsterVariant::Diamond);
            } else {
                EXPECT_EQ(m->Rarity(), MonsterRarity::Common);
                EXPECT_EQ(m->variant, MonsterVariant::Normal);
            }
        }
        if (normal) {
            EXPECT_EQ(rival->Type(), StealAIType::Normal);
            EXPECT_GE(rival->Money(), 2000);
            EXPECT_LT(rival->Money(), 5000);
            EXPECT_GE(stock, 2);
            EXPECT_LE(stock, 4);
        } else {
            EXPECT_EQ(rival->Type(), StealAIType::Poor);
            EXPECT_GE(rival->Money(), 1000);
            EXPECT_LT(rival->Money(), 3000);
            EXPECT_GE(stock, 1);
            EXPECT_LE(stock, 2);
        }
        EXPECT_EQ(rival->CurrTask(), SmAITask::Idle);
    }
}

// Which task wins when two want the rival: a task replaces the running one only when it ranks
// higher.
TEST_F(StealRivalTest, TasksInterruptOnlyLowerOnes) {
    Start();
    SmAIController* rival = Rival(rooms[1], "Hunter", 5);
    // An open room is the first thing it sees to.
    rooms[1]->SetLock(false, 0);
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() != SmAITask::Idle; }, 3));
    EXPECT_EQ(rival->CurrTask(), SmAITask::LockRoom);
    ASSERT_TRUE(RunUntil([&] { return rooms[1]->IsLocked(); }, 20)) << "it walks to its button and locks";
    EXPECT_GT(rooms[1]->LockRemain(), 55);
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() == SmAITask::Idle; }, 2));

    // Its monster taken up by the player: the hunt outranks whatever it was doing.
    Monster* own = nullptr;
    for (SmMonsterSlot* slot : rooms[1]->GetSlots())
        if (!own) own = slot->CurrMonster();
    ASSERT_TRUE(own);
    rooms[1]->SetLock(false, 0);
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() == SmAITask::LockRoom; }, 3));
    own->Steal(*player);
    EXPECT_EQ(rival->CurrTask(), SmAITask::Attack) << "Attack (6) outranks LockRoom (5)";
    // A locked room around it outranks the hunt; the hunt cannot take the escape's place.
    rooms[0]->AddThief(*rival);
    rival->OnTargetRoomLocked(*rooms[0]);
    EXPECT_EQ(rival->CurrTask(), SmAITask::Attack) << "the lock only counts for a rival that is stealing";
}

TEST_F(StealRivalTest, ARivalRobsThePlayerAndTheTheftCompletesAtItsGate) {
    Start();
    Monster* m = PlayerMonster(0);
    SmAIController* rival = Rival(rooms[1], "Thief", 1);
    rival->ChangeMoney(-rival->Money());  // nothing to buy with: robbing is all it can do
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() == SmAITask::StealMonster; }, 300));
    EXPECT_EQ(m->TargetedBy(), rival);
    ASSERT_EQ(rooms[0]->CurrThieves().size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return m->GrabBy() == rival && rival->Holding(); }, 30));
    EXPECT_FALSE(hud->toasts.empty()) << "the player is told someone is stealing";
    EXPECT_NE(hud->toasts.back().find("Someone is stealing your"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return m->Owner() == rival; }, 60)) << "carried home through its gate";
    EXPECT_EQ(m->Stage(), MonsterStage::InSlot);
    EXPECT_FALSE(rival->Holding());
    EXPECT_TRUE(Logged("Thief Steal TargetMonster Completed monster=" + m->GetGameObject().Name() +
                       " oldOwner=Player"));
    EXPECT_GE(rival->Money(), 0);
    // The player's record on disk no longer has it.
    Restart();
    EXPECT_TRUE(SmData::Cache().monsters.empty());
}

TEST_F(StealRivalTest, AThiefHitByThePlayersWeaponDropsTheMonsterAndLiesDown) {
    Start();
    Monster* m = PlayerMonster(0);
    SmAIController* rival = Rival(rooms[1], "Thief", 1);
    rival->ChangeMoney(-rival->Money());
    auto* weapon = engine::GameObject::Create("Sword", &player->GetTransform());
    weapon->GetTransform().SetLocalPosition(Vector3(0, 1, 1.2f));
    weapon->AddComponent<engine::BoxCollider>()->size = {3, 2, 2.4f};
    player->ArmWeaponObject(*weapon);
    ASSERT_TRUE(RunUntil([&] { return rival->Holding(); }, 300));
    // The player catches up with the thief and swings.
    const Vector3 at = rival->GetTransform().Position();
    player->Motor()->Teleport(at - Vector3(0, 0, 1.2f), engine::Quaternion::Identity());
    player->DoAttack();
    ASSERT_TRUE(RunUntil([&] { return rival->Motor()->IsDead(); }, 1.2f));
    const float downAt = engine::Time::GetTime();
    EXPECT_FALSE(rival->Holding());
    EXPECT_EQ(m->Stage(), MonsterStage::InSlot);
    EXPECT_EQ(m->Owner(), player) << "back in the player's slot";
    ASSERT_TRUE(RunUntil([&] { return !rival->Motor()->IsDead(); }, 4));
    EXPECT_NEAR(engine::Time::GetTime() - downAt, 2.634f, 0.05f);
}

TEST_F(StealRivalTest, TheThiefLimitAndTheLockKeepRivalsOut) {
    Start();
    for (int s = 0; s < 6; ++s) PlayerMonster(s);
    std::vector<SmAIController*> rivals;
    for (int i = 0; i < 4; ++i) {
        SmRoom* room = Room("Home" + std::to_string(i), {-30.0f + 20 * i, 0, -30});
        rivals.push_back(Rival(room, "R" + std::to_string(i), 1));
        rivals.back()->ChangeMoney(-rivals.back()->Money());
    }
    engine::SceneNavBaker::Bake();
    size_t most = 0;
    RunUntil(
        [&] {
            most = std::max(most, rooms[0]->CurrThieves().size());
            return false;
        },
        90);
    EXPECT_EQ(most, 2u) << "never more than two thieves on record";
    // Locked: the thieves on their way give up, and nobody sets out while it stays locked.
    rooms[0]->SetLock(true, 60);
    Frames(1);
    for (SmAIController* r : rivals) {
        if (!rooms[0]->IsPosInRoom(r->GetTransform().Position())) {
            EXPECT_NE(r->CurrTask(), SmAITask::StealMonster) << r->DisplayName();
        }
    }
    RunUntil(
        [&] {
            EXPECT_TRUE(rooms[0]->CurrThieves().empty());
            return false;
        },
        40);
}

TEST_F(StealRivalTest, ARivalLockedInThePlayersRoomEscapesAsTheLockEnds) {
    Start();
    WallRoomA();
    PlayerMonster(6, 0);
    SmAIController* rival = Rival(rooms[1], "Thief", 1);
    rival->ChangeMoney(-rival->Money());
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() == SmAITask::StealMonster; }, 300));
    ASSERT_TRUE(RunUntil([&] { return rooms[0]->IsPosInRoom(rival->GetTransform().Position()); }, 30));
    // The player stands far off at the back of its room and locks it.
    player->Motor()->Teleport(rooms[0]->GetTransform().Position() + Vector3(0, 0, 5),
                              engine::Quaternion::Identity());
    rooms[0]->SetLock(true, 12);
    EXPECT_EQ(rival->CurrTask(), SmAITask::Escape);
    EXPECT_TRUE(Logged("Thief stuck in Player's room, DoEscape!"));
    // It stays inside while the room is locked (its tries to walk out meet the door)...
    RunUntil(
        [&] {
            EXPECT_TRUE(rooms[0]->IsPosInRoom(rival->GetTransform().Position()));
            return !rooms[0]->IsLocked();
        },
        13);
    // ...and is home within three seconds after the lock ends, walking or teleported.
    ASSERT_TRUE(RunUntil([&] { return rival->CurrTask() == SmAITask::Idle; }, 6));
    EXPECT_FALSE(rooms[0]->IsPosInRoom(rival->GetTransform().Position()));
    EXPECT_FALSE(rival->Holding());
}

// Half an hour of game time, five rivals on six rooms, the player standing still in its open
// room: nobody stays stuck, every theft ends, money never goes below zero and no monster is
// lost or made twice.
TEST_F(StealRivalTest, HalfAnHourWithFiveRivalsKeepsEveryMonsterAndEndsEveryTheft) {
    Start();
    for (int s = 0; s < 5; ++s) PlayerMonster(s, s % 3);
    const Vector3 homes[] = {{-15, 0, 30}, {15, 0, 30}, {-15, 0, -30}, {15, 0, -30}};
    for (int i = 0; i < 4; ++i) Room("Room" + std::to_string(i + 2), homes[i]);
    engine::SceneNavBaker::Bake();
    std::vector<SmAIController*> rivals;
    for (size_t i = 1; i < rooms.size(); ++i) {
        if (auto* gate = rooms[i]->roomGateTrigger->GetComponent<engine::BoxCollider>())
            gate->size = {12, 3, 4};
        rivals.push_back(Rival(rooms[i], "R" + std::to_string(i), i % 2 ? 1 : 5));
    }
    const float dt = 1.0f / 30;
    std::vector<float> holdingFor(rivals.size(), 0);
    float worstStuck = 0, worstHold = 0;
    int thefts = 0, owned = -1;
    bool holdingBefore[8] = {};
    for (int frame = 0; frame < static_cast<int>(1800 / dt); ++frame) {
        Frames(1, dt);
        // Every owned monster stands in exactly one slot; a carried one is held by its grabber.
        int inSlots = 0;
        for (SmRoom* room : rooms) {
            for (SmMonsterSlot* slot : room->GetSlots()) {
                Monster* m = slot->CurrMonster();
                if (!m) continue;
                ++inSlots;
                ASSERT_EQ(m->Slot(), slot) << "a monster in two slots at frame " << frame;
                ASSERT_NE(m->Stage(), MonsterStage::Free);
                if (m->Stage() == MonsterStage::Grabbing) {
                    ASSERT_TRUE(m->GrabBy());
                    ASSERT_EQ(m->GrabBy()->MonsterHolding(), m);
                }
            }
        }
        int live = 0, free = 0;
        for (Monster* m : engine::SceneManager::FindObjectsOfType<Monster>()) {
            if (m->GetGameObject().IsBeingDestroyed()) continue;
            ++live;
            if (m->Stage() == MonsterStage::Free) ++free;
        }
        ASSERT_EQ(live, inSlots + free)
            << "a monster neither on the catwalk nor in a slot at frame " << frame;
        ASSERT_GE(inSlots, owned) << "an owned monster was lost at frame " << frame;
        owned = inSlots;
        for (size_t i = 0; i < rivals.size(); ++i) {
            SmAIController* r = rivals[i];
            ASSERT_GE(r->Money(), 0);
            worstStuck = std::max(worstStuck, r->StuckTime());
            const bool holding = r->Holding();
            if (holding && !holdingBefore[i]) ++thefts;
            holdingFor[i] = holding ? holdingFor[i] + dt : 0;
            worstHold = std::max(worstHold, holdingFor[i]);
            holdingBefore[i] = holding;
        }
    }
    EXPECT_LE(worstStuck, 10.0f);
    EXPECT_LT(worstHold, 90.0f) << "a theft that never ends";
    EXPECT_GT(thefts, 0) << "the rivals did rob in half an hour";
    RecordProperty("thefts", thefts);
}

}  // namespace
