// Half an hour of the real steal scene (walls, doors, ramps up to the upper floors) with five
// rivals and the player standing still in its room: no rival stays stuck, every theft ends,
// no monster is lost or made twice, and nobody's money goes below zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SceneNavBaker.h"
#include "engine/assets/BuildList.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "game/app/TypeRegistration.h"
#include "game/data/LocalTicks.h"
#include "game/data/SkinType.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"
#include "game/skins/CharacterSkin.h"
#include "game/steal/Monster.h"
#include "game/steal/SmAIController.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

using engine::Vector3;

class StealSoakTest : public hopscape_test::RuntimeTest {
protected:
    hopscape_test::TempDir dir{"hopscape-steal-soak"};
    std::vector<std::string> names{"Ash", "Birch", "Cedar", "Dune", "Elm"};

    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterAllTypes();
        std::string error;
        ASSERT_TRUE(engine::InstallBuildList(error)) << error;
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        SmData::ResetCache();
        ASSERT_TRUE(engine::EventLog::Open(dir.File("events.jsonl")));
    }
    void TearDown() override {
        engine::EventLog::Close();
        SmMap::rivalCount = -1;
        SmMap::fakeNames = nullptr;
        SmAIController::randomLook = nullptr;
        RuntimeTest::TearDown();
        engine::NavMesh::SetActive(nullptr);
        SmData::clock = nullptr;
        SmData::ResetCache();
        SmData::SetPlayerRoom(nullptr);
        Bramble::LocalData::ResetInstance();
    }
    // The rivals in turn poor, normal and rich (a rich one keeps its stock on the upper floor
    // too), each named from the list.
    void Rivals() {
        SmMap::rivalCount = 5;
        SmMap::fakeNames = [this]() -> const std::vector<std::string>& { return names; };
        static const int looks[][3] = {{1, 0, 0}, {5, 0, 0}, {5, 0, 1}};
        SmAIController::randomLook = [n = 0](engine::Transform& parent) mutable {
            const int* look = looks[n++ % 3];
            auto* model = engine::GameObject::Create("Model", &parent);
            auto* skin = model->AddComponent<CharacterSkin>();
            skin->ids = {
                {SkinType::Character, look[0]}, {SkinType::Backpack, look[1]}, {SkinType::Pet, look[2]}};
            return skin;
        };
    }
    std::vector<std::string> EventLines() const {
        std::ifstream in(dir.File("events.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// The value of "key":"..." in an event line; empty when it has none.
std::string Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":\"";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    const size_t from = at + tag.size();
    return line.substr(from, line.find('"', from) - from);
}

TEST_F(StealSoakTest, HalfAnHourWithFiveRivalsKeepsEveryMonsterAndEndsEveryTheft) {
    // A run in which a rival is boxed in between a wall and another one standing by its lock button.
    engine::Random::InitState(2);
    // The record's clock follows game time, so a run plays the same each time.
    SmData::clock = [] {
        return 638'000'000'000'000'000 +
               static_cast<int64_t>(engine::Time::GetTime() * LocalTicks::TICKS_PER_SECOND);
    };
    SmData& record = SmData::Cache();
    record.money = 2000;
    record.tutorialStep = 4;
    for (int i = 0; i < 6; ++i) {
        MonsterSaveData entry;
        entry.id = i % 8;  // Commons: cheap enough that every rival wants them
        entry.slotId = i;
        entry.lastTimeCollectMoney = SmData::Now();
        record.monsters.push_back(entry);
    }
    SmData::Write();
    Rivals();
    ASSERT_TRUE(engine::SceneManager::LoadScene("StealWorld"));
    engine::SceneNavBaker::Bake();
    Frames(2);
    SmMap* map = SmMap::I();
    ASSERT_TRUE(map && map->Started());
    ASSERT_TRUE(map->Player());
    std::vector<SmAIController*> rivals;
    for (const auto& ai : map->AIs()) {
        if (auto* r = dynamic_cast<SmAIController*>(ai.get())) rivals.push_back(r);
    }
    ASSERT_EQ(rivals.size(), 5u);

    // A rival counts as stuck while it wants to move and has not covered half a unit; the clock
    // keeps running through its own give-ups and new errands from the same spot, and stops
    // only once it has stood without wanting to walk for a second. Apart from that, a task
    // other than Idle keeps a rival on one spot for a while at most: the longest waits (10 s
    // before locking, a give-up after 7 s) and a little more, so a task that hangs shows.
    struct Watch {
        Vector3 anchor;
        float stuck = 0, resting = 0, busyStill = 0, holding = 0, worstStuck = 0, worstBusyStill = 0,
              worstHold = 0;
    };
    std::vector<Watch> watch(rivals.size());
    for (size_t i = 0; i < rivals.size(); ++i) watch[i].anchor = rivals[i]->GetTransform().Position();
    const float dt = 1.0f / 30;
    int owned = -1, mostFree = 0;
    for (int frame = 0; frame < static_cast<int>(1800 / dt); ++frame) {
        Frames(1, dt);
        // Every monster stands on the catwalk, moves to its slot, stands in it, or is carried
        // from it; none is in two places.
        int inSlots = 0;
        for (const auto& room : map->rooms) {
            for (SmMonsterSlot* slot : room->GetSlots()) {
                Monster* m = slot->CurrMonster();
                if (!m) continue;
                ++inSlots;
                ASSERT_EQ(m->Slot(), slot) << "a monster in two slots at frame " << frame;
                ASSERT_NE(m->Stage(), MonsterStage::Free) << "frame " << frame;
                if (m->Stage() == MonsterStage::Grabbing) {
                    ASSERT_TRUE(m->GrabBy()) << "frame " << frame;
                    ASSERT_EQ(m->GrabBy()->MonsterHolding(), m) << "frame " << frame;
                }
            }
        }
        int free = 0;
        for (const auto& m : map->FreeMonsters()) {
            if (!m) continue;
            ++free;
            ASSERT_EQ(m->Stage(), MonsterStage::Free) << "frame " << frame;
        }
        int live = 0;
        for (Monster* m : engine::SceneManager::FindObjectsOfType<Monster>()) {
            if (!m->GetGameObject().IsBeingDestroyed()) ++live;
        }
        ASSERT_EQ(live, inSlots + free)
            << "a monster neither on the catwalk nor in a slot at frame " << frame;
        ASSERT_GE(inSlots, owned) << "an owned monster was lost at frame " << frame;
        owned = inSlots;
        mostFree = std::max(mostFree, free);
        ASSERT_GE(map->Player()->Money(), 0);
        for (size_t i = 0; i < rivals.size(); ++i) {
            SmAIController* r = rivals[i];
            Watch& w = watch[i];
            ASSERT_GE(r->Money(), 0) << r->DisplayName();
            const Vector3 here = r->GetTransform().Position();
            const float dx = here.x - w.anchor.x, dz = here.z - w.anchor.z;
            w.busyStill = r->CurrTask() == SmAITask::Idle ? 0 : w.busyStill + dt;
            if (dx * dx + dz * dz > 0.25f) {
                w.anchor = here;
                w.stuck = w.resting = w.busyStill = 0;
            } else if (r->Moving() && !r->Motor()->IsDead() && !r->Motor()->LockUpdate()) {
                w.stuck += dt;
                w.resting = 0;
            } else if ((w.resting += dt) >= 1) {
                w.stuck = 0;
            }
            w.worstStuck = std::max(w.worstStuck, w.stuck);
            w.worstBusyStill = std::max(w.worstBusyStill, w.busyStill);
            w.holding = r->Holding() ? w.holding + dt : 0;
            w.worstHold = std::max(w.worstHold, w.holding);
        }
    }
    for (size_t i = 0; i < rivals.size(); ++i) {
        SCOPED_TRACE(rivals[i]->DisplayName());
        EXPECT_LE(watch[i].worstStuck, 10.0f);
        EXPECT_LE(watch[i].worstBusyStill, 30.0f) << "a task that holds it on one spot";
        EXPECT_LT(watch[i].worstHold, 90.0f) << "a theft that never ends";
    }
    EXPECT_GT(mostFree, 0);

    // Every theft that started ended, done or foiled, but one per thief still under way.
    std::map<std::string, int> open;
    int started = 0, done = 0, foiled = 0;
    for (const std::string& line : EventLines()) {
        if (line.find("\"event\":\"steal_start\"") != std::string::npos) {
            ++started;
            ++open[Field(line, "thief")];
        } else if (line.find("\"event\":\"steal_done\"") != std::string::npos) {
            ++done;
            --open[Field(line, "thief")];
        } else if (line.find("\"event\":\"steal_foiled\"") != std::string::npos) {
            ++foiled;
            --open[Field(line, "thief")];
        }
    }
    for (const auto& [thief, count] : open) {
        EXPECT_GE(count, 0) << thief << ": a theft ended twice";
        EXPECT_LE(count, 1) << thief << ": a theft never ended";
    }
    EXPECT_GT(started, 0) << "the rivals did rob in half an hour";
    RecordProperty("thefts", started);
    RecordProperty("done", done);
    RecordProperty("foiled", foiled);
}

}  // namespace
