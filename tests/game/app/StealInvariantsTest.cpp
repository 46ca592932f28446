// The monkey's steal-mode checks: quiet over real play (buying, a theft carried home), and each
// one names the fault planted in a map: negative money, a slot holding another's monster, a
// monster in two slots or in none.
#include <gtest/gtest.h>

#include "game/app/StealInvariants.h"
#include "tests/game/steal/StealFixture.h"

using namespace hopscape_test;

namespace {

class StealInvariantsTest : public StealTest {
protected:
    BarePlayer* player = nullptr;
    void SetUp() override {
        StealTest::SetUp();
        Map();
        SmData::Cache().money = 100000;
        SmData::Cache().tutorialStep = 4;
        SmData::Write();
        Frames(1);
        player = Player(rooms[0]);
        Seconds(2);
    }
    void ExpectAllHold() {
        EXPECT_EQ(StealMoneyProblem(*map), "");
        EXPECT_EQ(StealSlotOwnerProblem(*map), "");
        EXPECT_EQ(StealMonsterCountProblem(*map), "");
    }
    Monster* Bought() {
        Monster* m = map->SpawnOnce();
        EXPECT_TRUE(m);
        m->OnBuy(*player);
        Seconds(20);
        return m;
    }
};

}  // namespace

TEST_F(StealInvariantsTest, RealPlayKeepsEveryCheckQuiet) {
    ASSERT_FALSE(map->FreeMonsters().empty()) << "the map starts with free monsters";
    ExpectAllHold();
    Monster* m = Bought();
    ASSERT_EQ(m->Owner(), player);
    ExpectAllHold();
    ScriptedThief* thief = Thief(rooms[1]);
    m->Steal(*thief);
    ASSERT_EQ(m->Stage(), MonsterStage::Grabbing);
    ExpectAllHold();  // carried, still in the slot it was taken from
    Put(*thief, rooms[1]->roomGateTrigger->GetTransform().Position() - engine::Vector3(0, 1, 0));
    Frames(3);
    ASSERT_EQ(m->Owner(), thief);
    ExpectAllHold();
    m->Sell(*thief);
    Frames(1);
    ExpectAllHold();
}

TEST_F(StealInvariantsTest, EachPlantedFaultIsNamed) {
    Monster* m = Bought();
    Monster* other = Bought();
    ScriptedThief* thief = Thief(rooms[1]);
    ExpectAllHold();

    thief->SetMoney(-5);
    EXPECT_NE(StealMoneyProblem(*map).find("has money -5"), std::string::npos) << StealMoneyProblem(*map);
    thief->SetMoney(0);

    // The rival's slot shows the player's monster: two places, and not the slot's owner's.
    SmMonsterSlot* theirs = rooms[1]->GetSlots().front();
    theirs->SetMonster(m);
    EXPECT_NE(StealSlotOwnerProblem(*map).find("belongs to"), std::string::npos);
    EXPECT_NE(StealMonsterCountProblem(*map).find("is in 2 places"), std::string::npos)
        << StealMonsterCountProblem(*map);
    theirs->SetMonster(nullptr);
    ExpectAllHold();

    // A slot forgets its monster, which is then nowhere.
    other->Slot()->SetMonster(nullptr);
    EXPECT_NE(StealMonsterCountProblem(*map).find("is in 0 places"), std::string::npos)
        << StealMonsterCountProblem(*map);
}
