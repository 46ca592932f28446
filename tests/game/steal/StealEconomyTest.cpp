// Money, sheets and the saved record: clamped sums, single-precision factors, table look-ups,
// the record written at every moment that matters and read back as a new process would.
#include <gtest/gtest.h>

#include "game/steal/SmMoney.h"
#include "game/steal/SmRebirth.h"
#include "tests/game/steal/StealFixture.h"

using namespace hopscape_test;

// The suffixes and casts choose which Mul is exercised: int64_t{3} keeps the factor an integer,
// 1.5f makes it a float.
TEST(SmMoneyTest, SumsAndProductsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    struct Case {
        int64_t a, b, sum;
    };
    // MAX - 5 plus 10 would pass the end by 5, so the sum is MAX itself; -5 plus 3 stays in range
    // and is exact.
    for (Case c :
         {Case{1, 2, 3}, Case{SmMoney::MAX, 1, SmMoney::MAX}, Case{SmMoney::MAX - 5, 10, SmMoney::MAX},
          Case{SmMoney::MIN, -1, SmMoney::MIN}, Case{-5, 3, -2}}) {
        EXPECT_EQ(SmMoney::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
    // MAX / 2 times 3 is about one and a half times MAX, which a plain 64-bit product could not
    // hold.
    EXPECT_EQ(SmMoney::Mul(SmMoney::MAX / 2, int64_t{3}), SmMoney::MAX);
    EXPECT_EQ(SmMoney::Mul(SmMoney::MAX, 1.5f), SmMoney::MAX);
    EXPECT_EQ(SmMoney::Mul(SmMoney::MIN, 2.0f), SmMoney::MIN);
    EXPECT_EQ(SmMoney::Mul(333, 1.5f), 499) << "499.5 truncates toward zero";
    // Rounding down would give -500 here; dropping the fraction of -499.5 gives -499, so gains and
    // losses are treated alike.
    EXPECT_EQ(SmMoney::Mul(-333, 1.5f), -499);
    EXPECT_EQ(SmMoney::Mul(999, 0.5f), 499);
    EXPECT_EQ(SmMoney::Mul(1000, 1.25f), 1250);
}

class StealRecordTest : public StealTest {};

TEST_F(StealRecordTest, GetMonsterClampsTheIndexAndReadsAnUnknownVariantAsNormal) {
    auto ref = RefData();
    // Template names read M<species>_<variant>: -3 is clamped to species 0 and 999 to 4, the last
    // of the five lists' entries.
    EXPECT_EQ(ref->GetMonster(-3, MonsterVariant::Gold).Name(), "M0_1");
    EXPECT_EQ(ref->GetMonster(999, MonsterVariant::Diamond).Name(), "M4_2");
    EXPECT_EQ(ref->GetMonster(2, static_cast<MonsterVariant>(7)).Name(), "M2_0");
    EXPECT_FALSE(ref->GetWeapon(3)) << "an empty weapon list gives none";
    ref->weapons = {engine::TemplateRef::Load("M0_0"), engine::TemplateRef::Load("M1_0")};
    EXPECT_EQ(ref->GetWeapon(9).Name(), "M1_0");
    // InstallSheets makes levels 0 to 2, so 99 lands on the last row and -4 on the first.
    EXPECT_EQ(Excel::RebirthSheet::Row(99)->level, 2);
    EXPECT_EQ(Excel::RebirthSheet::Row(-4)->level, 0);
}

TEST_F(StealRecordTest, AFreshInstallWritesStartMoneyAndAStoredZeroStaysZero) {
    Map();
    Frames(2);
    // Dropping the cache makes the checks below see what reached the disk, not what was left in
    // memory.
    Restart();
    EXPECT_EQ(SmData::Cache().money, 500);
    EXPECT_TRUE(SmData::Cache().monsters.empty());

    SmData::Cache().money = 0;
    SmData::Write();
    SmData::ResetCache();
    // The base class's pair is called, not StealTest's, so the scene is rebuilt while the scratch
    // folders and the saved zero survive. The room pointers belong to the old scene and must be
    // cleared, or Map would hand them to the new map.
    RuntimeTest::TearDown();
    RuntimeTest::SetUp();
    rooms.clear();
    Map();
    Frames(2);
    Restart();
    EXPECT_EQ(SmData::Cache().money, 0) << "only a negative (never set) money is replaced";
}

TEST_F(StealRecordTest, OfflineTimeIsWholeSecondsAndNegativeWhenTheClockWasSetBack) {
    MonsterSaveData entry;
    entry.lastTimeCollectMoney = now;
    // 59.9 seconds in ticks; the fraction is cut, and 600 more seconds make 659.9, read as 659.
    now += 599 * SECOND / 10;
    EXPECT_EQ(entry.OfflineTime(), 59);
    now += 600 * SECOND;
    EXPECT_EQ(entry.OfflineTime(), 659);
    now = entry.lastTimeCollectMoney - 3600 * SECOND;
    EXPECT_EQ(entry.OfflineTime(), -3600);
}

TEST_F(StealRecordTest, CheckOwnedTellsTheVariantsApart) {
    SmData& record = SmData::Cache();
    record.monsters.resize(1);
    // An id is the variant times 1000 plus the species, so 3, 1003 and 2003 are one species in
    // three variants.
    record.monsters[0].id = 3;
    EXPECT_TRUE(record.CheckOwned(3));
    EXPECT_FALSE(record.CheckOwned(1003));
    record.monsters[0].id = 1003;
    EXPECT_TRUE(record.CheckOwned(1003));
    EXPECT_FALSE(record.CheckOwned(2003));
}

TEST_F(StealRecordTest, TheRecordOperationsLogAndKeepTheRecordWhenNoEntryMatches) {
    SmData::SetPlayerRoom(nullptr);
    SmData::SaveMonster();  // "Player room is not set!": nothing written
    Restart();
    EXPECT_EQ(SmData::Cache().money, -1);
    SmData::OnCollectMoney(104);
    Restart();
    EXPECT_TRUE(SmData::Cache().monsters.empty());
}

TEST_F(StealRecordTest, RebirthChecksCashFirstThenEachMonsterAndReplacesTheMoney) {
    SmData& record = SmData::Cache();
    // Level 1 asks for 8000 in cash and the ids 1 and 1002. This record fails on both, so the text
    // returned shows which check runs first.
    record.money = 2000;
    EXPECT_EQ(SmRebirth::Check(), SmRebirth::NO_CASH_TEXT) << "cash is checked before the monsters";
    record.money = 1'000'000;
    record.monsters.resize(1);
    record.monsters[0].id = 1;
    EXPECT_EQ(SmRebirth::Check(), SmRebirth::NO_MONSTERS_TEXT);
    record.monsters.resize(2);
    record.monsters[1].id = 2;  // Normal, not the Gold the level asks for
    EXPECT_EQ(SmRebirth::Check(), SmRebirth::NO_MONSTERS_TEXT);
    record.monsters[1].id = 1002;
    record.monsters[1].inFuse = true;  // in the cauldron still counts
    // Written at level 0, so the level 1 read after Restart can come from nothing but Rebirth's
    // own save.
    SmData::Write();
    EXPECT_EQ(SmRebirth::Rebirth(), "");
    Restart();
    EXPECT_EQ(SmData::Cache().rebirthLevel, 1);
    EXPECT_EQ(SmData::Cache().money, 1000) << "the money is replaced by the bonus, not reduced";
    EXPECT_TRUE(SmData::Cache().monsters.empty());

    // The cache is asked for again because Restart reset the one `record` was bound to. Level 2 is
    // the last row.
    SmData::Cache().rebirthLevel = 2;
    EXPECT_FALSE(SmRebirth::HasNextLevel());
    EXPECT_EQ(SmRebirth::Rebirth(), SmRebirth::MAX_LEVEL_TEXT);
}
