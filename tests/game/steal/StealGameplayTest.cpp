// The mode played on a small map: the catwalk and its timers, buying, placing, selling and
// collecting, offline money, locks, the cauldron, and a scripted stand-in rival that steals
// through its gate or is knocked down on the way.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/steal/SmCameraManager.h"
#include "game/steal/SmMoney.h"
#include "tests/game/steal/StealFixture.h"

using namespace hopscape_test;
using engine::Vector3;

namespace {

// Adds a player and shortcuts for obtaining monsters. Tests act through the game's own calls, let
// frames pass, then compare live objects with the record read back from disk.
class StealGameplayTest : public StealTest {
protected:
    BarePlayer* player = nullptr;
    // The map started, the player in room A with `money`.
    void Start(int64_t money = 500, int rebirthLevel = 0, bool tutorialDone = true) {
        // The money is written between Map and the first frame, so the start sequence finds a
        // balance that is already set and does not replace it with the start money. The player
        // comes after that sequence, and a last frame lets it start too.
        Map(rebirthLevel);
        SmData::Cache().money = money;
        SmData::Cache().tutorialStep = tutorialDone ? 4 : 0;
        SmData::Write();
        Frames(1);
        player = Player(rooms[0]);
        Frames(1);
    }
    // Creates the monster directly at the origin, so the test chooses species and variant without
    // waiting for a spawn or a draw.
    Monster* Free(int index, MonsterVariant variant = MonsterVariant::Normal) {
        Monster* m = Monster::Create(map->smRefData->GetMonster(index, variant), {0, 0, 0},
                                     engine::Quaternion::Identity(), nullptr);
        return m;
    }
    // Buys a fresh monster and lets it walk home.
    Monster* Bought(int index, MonsterVariant variant = MonsterVariant::Normal) {
        // The player must be able to pay, or the monster stays free. The 20 seconds cover the walk
        // and leave some earnings behind, so tests that count money call TakeMoney first.
        Monster* m = Free(index, variant);
        m->OnBuy(*player);
        Seconds(20);
        return m;
    }
    // Resets the cached record as a side effect, so calls to Cache() after this one also see the
    // saved data.
    static int64_t SavedMoney() {
        Restart();
        return SmData::Cache().money;
    }
};

TEST_F(StealGameplayTest, ACatwalkOf45UnitsStartsWithFourMonstersEvenlySpaced) {
    Map();
    Frames(2);
    // 45 units divided among four monsters gives steps of 11.25, hence 0, 11.25, 22.5 and 33.75
    // from the start.
    ASSERT_EQ(map->StartFreeMonster(), 4);
    ASSERT_EQ(map->FreeMonsters().size(), 4u);
    std::vector<float> along;
    // The catwalk begins at z = -22.5, so adding 22.5 turns z into the distance walked.
    for (const auto& m : map->FreeMonsters()) along.push_back(m->GetTransform().Position().z + 22.5f);
    EXPECT_NEAR(along[0], 0, 0.1f);
    EXPECT_NEAR(along[1], 11.25f, 0.1f);
    EXPECT_NEAR(along[2], 22.5f, 0.1f);
    EXPECT_NEAR(along[3], 33.75f, 0.1f);
}

TEST_F(StealGameplayTest, ForcedLegendaryComesAt300sAndMythicAt905sOnRegularSpawnTicks) {
    Map();
    Frames(2);
    engine::LogCapture capture;
    std::map<int, MonsterRarity> forced;
    // Tick is called directly and stands for one second, so over half an hour passes without
    // running a frame.
    for (int t = 1; t <= 2000; ++t) {
        const size_t before = map->FreeMonsters().size();
        // Read before Tick, because a forced spawn puts its timer back to the full value within
        // the call.
        const int legendary = map->SpawnLegendaryTimer(), mythic = map->SpawnMythicTimer();
        map->Tick();
        if (map->FreeMonsters().size() > before) {
            Monster* m = map->FreeMonsters().back().get();
            // A forced spawn resets its own timer on the tick it comes.
            if (legendary - 1 <= 0 && map->SpawnLegendaryTimer() == 300) {
                forced[t] = m->Rarity();
            } else if (mythic - 1 <= 0 && map->SpawnMythicTimer() == 900) {
                forced[t] = m->Rarity();
            }
            // A copy, since RemoveFree changes the list being walked. Emptying the catwalk after a
            // spawn keeps earlier monsters from piling up, as none of them walks off without
            // frames.
            const std::vector<engine::Ref<Monster>> walking = map->FreeMonsters();
            for (const auto& free : walking) {
                if (!free) continue;
                map->RemoveFree(free.get());
                free->Destroy();
            }
        }
    }
    // At 900 both timers are due and the Legendary goes first, so the Mythic waits for the next
    // spawn at 905. Its timer restarts there, which makes the following one due at 1805.
    std::vector<std::pair<int, MonsterRarity>> expected = {
        {300, MonsterRarity::Legendary},  {600, MonsterRarity::Legendary},  {900, MonsterRarity::Legendary},
        {905, MonsterRarity::Mythic},     {1200, MonsterRarity::Legendary}, {1500, MonsterRarity::Legendary},
        {1800, MonsterRarity::Legendary}, {1805, MonsterRarity::Mythic}};
    std::vector<std::pair<int, MonsterRarity>> got(forced.begin(), forced.end());
    // Extra entries after the expected ones are cut off, while a list that is too short stays
    // short and fails the comparison.
    got.resize(std::min(got.size(), expected.size()));
    EXPECT_EQ(got, expected);
}

TEST_F(StealGameplayTest, TheWeightedCatwalkDrawOver10000SpawnsKeepsWithin2PercentOfTheWeights) {
    Map();
    Frames(1);
    std::map<MonsterRarity, int> counts;
    // For a share of 0.6 the standard deviation over 10000 draws is about 0.005, so a tolerance of
    // 0.02 is roughly four of them.
    for (int i = 0; i < 10000; ++i) ++counts[map->RandomRarity()];
    EXPECT_NEAR(counts[MonsterRarity::Common] / 10000.0, 0.60, 0.02);
    EXPECT_NEAR(counts[MonsterRarity::Rare] / 10000.0, 0.30, 0.02);
    EXPECT_NEAR(counts[MonsterRarity::Epic] / 10000.0, 0.10, 0.02);
    std::map<MonsterVariant, int> variants;
    // Diamond takes a tenth and Gold a quarter; the rest, about 65 percent, is left to Normal and
    // not checked.
    for (int i = 0; i < 10000; ++i) ++variants[SmMap::PickRandomVariant()];
    EXPECT_NEAR(variants[MonsterVariant::Diamond] / 10000.0, 0.10, 0.02);
    EXPECT_NEAR(variants[MonsterVariant::Gold] / 10000.0, 0.25, 0.02);
}

TEST_F(StealGameplayTest, PricesNamesAndIdsFollowTheVariant) {
    Start();
    struct Case {
        int index;
        MonsterVariant variant;
        int64_t price, sell;
        int id;
        std::string name;
    };
    // Gold costs 1.25 times the sheet price and Diamond 1.5 times: 1000 becomes 1250 and 1500.
    // Selling returns half of the variant's price, and the id is 1000 or 2000 plus the species.
    for (Case c : {Case{2, MonsterVariant::Normal, 5000, 2500, 2, "Horn"},
                   Case{1, MonsterVariant::Gold, 1250, 625, 1001, "Spike (Gold)"},
                   Case{1, MonsterVariant::Diamond, 1500, 750, 2001, "Spike (Diamond)"}}) {
        Monster* m = Free(c.index, c.variant);
        EXPECT_EQ(m->Price(), c.price);
        EXPECT_EQ(m->SellPrice(), c.sell);
        EXPECT_EQ(m->Id(), c.id);
        EXPECT_EQ(m->GetGameObject().Name(), c.name);
        EXPECT_EQ(Monster::GetIndexAndVariantFromId(c.id), std::make_pair(c.index, c.variant));
    }
    // 999 is the last id below the Gold range, so it is read as a plain index even though no such
    // species exists.
    EXPECT_EQ(Monster::GetIndexAndVariantFromId(999), std::make_pair(999, MonsterVariant::Normal));
}

TEST_F(StealGameplayTest, BuyingPlacingSellingAndCollectingMoveMoneyAndAreSavedAtOnce) {
    Start(5000, 1);        // rebirth level 1: cash multiplier 1.5
    Monster* m = Free(1);  // Rare: 1000, 10/s
    m->OnBuy(*player);
    EXPECT_EQ(player->Money(), 4000);
    EXPECT_EQ(m->Stage(), MonsterStage::MovingToRoom);
    // SavedMoney restarts the storage, so the monster entry checked next is also the one on disk.
    EXPECT_EQ(SavedMoney(), 4000);
    ASSERT_EQ(SmData::Cache().monsters.size(), 1u) << "the purchase is saved before the monster arrives";
    EXPECT_EQ(SmData::Cache().monsters[0].slotId, 0);
    Seconds(15);
    ASSERT_EQ(m->Stage(), MonsterStage::InSlot);

    // Measured as a difference because the monster has been earning since it arrived. The level's
    // 1.5 does not show here: 10 seconds at 10 make 100.
    const int64_t before = m->Money();
    Seconds(10);
    EXPECT_EQ(m->Money() - before, 100) << "10 per second while it stands in the player's slot";
    SmMonsterSlot* slot = m->Slot();
    const int64_t held = m->Money();
    player->Collect(*slot);
    // The multiplier applies when the money is collected; 150 held would pay 225. `held` is read
    // with no frame in between, so it is exactly what Collect takes.
    EXPECT_EQ(player->Money(), 4000 + SmMoney::Mul(held, 1.5f));
    EXPECT_EQ(SavedMoney(), player->Money());
    // The test's clock has not moved, so the stamp can be compared for equality.
    EXPECT_EQ(SmData::Cache().monsters[0].lastTimeCollectMoney, now);

    // Carry it to another slot of the room: saved under the new slot.
    m->Grab(*player);
    EXPECT_TRUE(player->Holding());
    m->PlaceToSlot(*player, *rooms[0]->GetSlot(5));
    EXPECT_FALSE(player->Holding());
    Restart();
    ASSERT_EQ(SmData::Cache().monsters.size(), 1u);
    EXPECT_EQ(SmData::Cache().monsters[0].slotId, 5);

    const int64_t money = player->Money();
    m->Sell(*player);
    Frames(1);
    // Half of the price of 1000; the cash multiplier does not apply to a sale.
    EXPECT_EQ(player->Money(), money + 500);
    Restart();
    EXPECT_TRUE(SmData::Cache().monsters.empty());
    EXPECT_EQ(SmData::Cache().money, money + 500);
}

TEST_F(StealGameplayTest, AMonsterEarnsItsRevenueAtOnceThenEverySecondUpToItsCap) {
    Start(100000);
    Monster* m = Bought(1);
    // Clears what was earned on arrival and restarts the timer. Payments then fall at 0, 1 and so
    // on up to 9 seconds, ten times 10; stopping at 9.9 stays clear of the eleventh.
    m->TakeMoney();
    Seconds(9.9f);
    EXPECT_EQ(m->Money(), 100) << "added at once on the restart and then every second";
    EXPECT_EQ(m->MaxMoney(), 18000);
    // The cap is 1800 seconds of revenue, 10 times 1800, and this wait goes past it.
    Seconds(1900);
    EXPECT_EQ(m->Money(), 18000);
}

TEST_F(StealGameplayTest, BuyingWithoutMoneyOffersMoneyAndWithoutSlotsSaysSo) {
    Start(50);
    Monster* m = Free(1);
    m->OnBuy(*player);
    EXPECT_EQ(hud->addMoneyPopups, 1);
    EXPECT_EQ(m->Stage(), MonsterStage::Free);
    EXPECT_EQ(player->Money(), 50);

    player->ChangeMoney(1'000'000);
    // At level 0 the player has the eight slots of the lower floor. A slot is taken at the
    // purchase, not on arrival, so there is no need to let the monsters walk before trying the
    // ninth.
    for (int i = 0; i < 8; ++i) Free(0)->OnBuy(*player);
    Monster* ninth = Free(0);
    ninth->OnBuy(*player);
    EXPECT_EQ(ninth->Stage(), MonsterStage::Free);
    EXPECT_EQ(hud->toasts.back(), "You need more monster display slots");
}

TEST_F(StealGameplayTest, ARestartPaysOfflineMoneyUpTo1800SecondsAndNothingForAClockSetBack) {
    Start(100000);
    Bought(1);  // 10/s
    Bought(2);  // 40/s
    // The clock stands still while the monsters are bought and walk home, so the absences below
    // are counted from exactly this moment.
    const int64_t stamp = now;
    struct Case {
        int64_t away;
        int64_t rare, epic;
    };
    // 90 seconds pay 90 times 10 and 90 times 40. 5000 seconds are cut to 1800, giving 18000 and
    // 72000, and a clock two hours back pays 0 instead of a negative sum.
    for (Case c : {Case{90, 900, 3600}, Case{5000, 18000, 72000}, Case{-7200, 0, 0}}) {
        SCOPED_TRACE(c.away);
        now = stamp + c.away * SECOND;
        // The base pair rebuilds the scene but keeps the saved data, as a new launch would; the
        // old room pointers are dropped with the scene.
        RuntimeTest::TearDown();
        RuntimeTest::SetUp();
        rooms.clear();
        Restart();
        // Start writes the money it is given, so the saved balance is passed in to carry it over.
        Start(SmData::Cache().money);
        const auto& paid = player->OfflineEarnings();
        ASSERT_EQ(paid.size(), 2u);
        EXPECT_EQ(paid[0].money, c.rare);
        EXPECT_EQ(paid[1].money, c.epic);
        Monster* rare = rooms[0]->GetSlot(0)->CurrMonster();
        ASSERT_NE(rare, nullptr);
        EXPECT_EQ(rare->OfflineMoney(), c.rare);
        const int64_t money = player->Money();
        EXPECT_GE(money, 0);
        player->Collect(*rooms[0]->GetSlot(0));
        EXPECT_GE(player->Money(), money) << "an absence never costs money";
        // The clock goes back before the save, so the entries are stamped with `stamp`; otherwise
        // the next case would be measured from the end of this absence.
        now = stamp;
        SmData::SaveMonster();  // restamp, as the next absence starts from here
    }
}

TEST_F(StealGameplayTest, LockingUsesTheLevelsLockTimeCountsDownAndIsNeverExtended) {
    Start(500, 1);  // lock bonus 10: 70 s
    SmRoom* room = rooms[0];
    ASSERT_TRUE(room->lockButton->timeText);
    // The level's 70 seconds divided by three are 23.3, shown as 23; the 30 seconds that follow
    // outlast it.
    EXPECT_EQ(room->lockButton->timeText->Text(), "23s")
        << "a finished tutorial starts the room locked for a third";
    Seconds(30);
    EXPECT_FALSE(room->IsLocked());
    EXPECT_EQ(room->LockRemain(), 0) << "a lock that ran out leaves 0";

    // Standing on the button is what locks the room, and the contact is reported by a physics
    // step, hence the few frames.
    Put(*player, room->LockButtonPos());
    Frames(3);
    EXPECT_TRUE(room->IsLocked());
    EXPECT_EQ(hud->toasts.back(), "Room locked for 70 seconds");
    // Holds when the door object is active, that is, when it bars the gate.
    EXPECT_FALSE(room->floors[0]->lockDoor->GetGameObject().ActiveSelf() == false);
    // The room is already locked, so the request for 500 seconds leaves the running countdown as
    // it is.
    room->SetLock(true, 500);
    EXPECT_LE(room->LockRemain(), 70);
    Seconds(10);
    EXPECT_NEAR(room->LockRemain(), 60, 1);
    room->SetLock(false, 0);
    // LockRemain tells the two endings apart: 0 after a lock that ran out, -1 after one that was
    // lifted.
    EXPECT_EQ(room->LockRemain(), -1) << "an early unlock";
    EXPECT_FALSE(room->floors[0]->lockDoor->GetGameObject().ActiveSelf());
}

TEST_F(StealGameplayTest, SlotIdsAndTheUpperFloorFollowTheRebirthLevel) {
    Start(500, 1);  // slot bonus 3 on the upper floor
    std::vector<int> ids;
    for (SmMonsterSlot* s : rooms[0]->GetSlots()) ids.push_back(s->Id());
    // Ids are the floor times 100 plus the place on it. The bonus of 3 opens 100 to 102 for the
    // player, eleven slots in total.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102}));
    ScriptedThief* rival = Thief(rooms[1]);
    EXPECT_EQ(rival->Room()->GetSlots().size(), 16u) << "a rival's upper floor keeps all 8";
    EXPECT_EQ(rooms[1]->GetSlot(104)->Id(), 104);
}

TEST_F(StealGameplayTest, TheCauldronTakesFourCountsThemAndRefusesAFifth) {
    Start(1'000'000);
    Cauldron* cauldron = engine::GameObject::Create("Cauldron")->AddComponent<Cauldron>();
    std::vector<Monster*> mons;
    for (int i = 0; i < 5; ++i) mons.push_back(Bought(0));
    for (int i = 0; i < 5; ++i) {
        // These three calls put the monster in the state of one handed to the cauldron: carried,
        // then out of the player's hands, then fusing. Clearing the held monster also leaves the
        // hands free for the next Grab.
        mons[i]->Grab(*player);
        player->SetMonsterHolding(nullptr);
        mons[i]->ChangeStage(MonsterStage::InFuse);
        if (cauldron->AddMonster(*mons[i])) {
            // The record is marked after the cauldron has accepted, so a refused monster is not
            // saved as fusing.
            SmData::FuseMonster(*mons[i]);
        } else {
            mons[i]->ChangeStage(MonsterStage::InSlot);
        }
        if (i < 4) {
            EXPECT_EQ(cauldron->text->Text(), std::to_string(i + 1) + "/4");
        }
    }
    EXPECT_EQ(hud->toasts.back(), Cauldron::FULL_TEXT);
    EXPECT_EQ(mons[4]->Stage(), MonsterStage::InSlot) << "the refused monster stands in its slot again";
    // A fusing monster keeps its slot, and the slot's label says so.
    EXPECT_EQ(rooms[0]->GetSlot(0)->text->Text(), "<color=\"purple\">Fusing</color>");
    const int64_t before = mons[0]->Money();
    Seconds(3);
    EXPECT_EQ(mons[0]->Money(), before) << "a fusing monster earns nothing";
    Restart();
    EXPECT_TRUE(SmData::Cache().monsters[0].inFuse);

    Monster* gold = cauldron->Fuse();
    ASSERT_NE(gold, nullptr);
    // Four Normals of species 0 can give one result, the Gold of that species, and it takes the
    // slot of the first monster.
    EXPECT_EQ(gold->Id(), 1000);
    EXPECT_EQ(gold->Slot()->Id(), 0);
    Frames(1);
    Restart();
    ASSERT_EQ(SmData::Cache().monsters.size(), 2u) << "four became one; the fifth stays";
    EXPECT_EQ(SmData::Cache().monsters[0].id, 1000);
    EXPECT_FALSE(cauldron->text);
}

TEST_F(StealGameplayTest, FusingDiamondsDrawsTheNextRarityAndCancelReturnsEveryMonster) {
    EXPECT_EQ(Cauldron::FuseResult(3, MonsterVariant::Normal), std::make_pair(3, MonsterVariant::Gold));
    EXPECT_EQ(Cauldron::FuseResult(3, MonsterVariant::Gold), std::make_pair(3, MonsterVariant::Diamond));
    EXPECT_EQ(Cauldron::FuseResult(3, MonsterVariant::Diamond), std::make_pair(4, MonsterVariant::Normal));
    // Species 4 is the last one, so its Diamond has nothing to become and the result is empty.
    EXPECT_FALSE(Cauldron::FuseResult(4, MonsterVariant::Diamond));

    Start(1'000'000);
    Cauldron* cauldron = engine::GameObject::Create("Cauldron")->AddComponent<Cauldron>();
    Monster* a = Bought(0);
    Monster* b = Bought(1);
    for (Monster* m : {a, b}) {
        m->Grab(*player);
        player->SetMonsterHolding(nullptr);
        m->ChangeStage(MonsterStage::InFuse);
        cauldron->AddMonster(*m);
        SmData::FuseMonster(*m);
    }
    // Two of the four needed: Fuse returns null and leaves both inside, so Cancel still has
    // monsters to give back.
    EXPECT_EQ(cauldron->Fuse(), nullptr);
    EXPECT_EQ(hud->toasts.back(), Cauldron::NEED_FOUR_TEXT);
    cauldron->Cancel();
    EXPECT_EQ(a->Stage(), MonsterStage::InSlot);
    EXPECT_EQ(b->Stage(), MonsterStage::InSlot);
    Restart();
    for (const auto& e : SmData::Cache().monsters) EXPECT_FALSE(e.inFuse);
}

TEST_F(StealGameplayTest, ATheftByTheStandInCompletesAtItsGateAndRewritesTheSave) {
    Start(100000);
    Monster* m = Bought(2);
    // Empties the purse and lets two seconds accrue, so there is uncollected money to lose when
    // the theft completes.
    m->TakeMoney();
    Seconds(2);
    ScriptedThief* thief = Thief(rooms[1]);
    EXPECT_EQ(map->GetNearestStealableRoom(*thief), rooms[0]) << "the player's room whenever it is stealable";
    rooms[0]->AddThief(*thief);
    m->Steal(*thief);
    EXPECT_EQ(m->Stage(), MonsterStage::Grabbing);
    // The sentence must begin right after the colour tag, so the position found equals the tag's
    // length.
    EXPECT_EQ(hud->toasts.back().find("Someone is stealing your"), std::string("<color=\"red\">").size());
    EXPECT_EQ(rooms[0]->GetSlot(0)->text->Text(), "<color=\"red\">Stolen</color>");
    // The same thief is added a second time and counts again; entries are not merged, and two of
    // them close the room to further thieves.
    rooms[0]->AddThief(*thief);
    EXPECT_FALSE(rooms[0]->Stealable()) << "two thieves on record";

    // The gate's centre is 1 above the floor, so 1 is taken off to set the thief's feet on the
    // ground. The frames after it let physics report the gate.
    Put(*thief, rooms[1]->roomGateTrigger->GetTransform().Position() - Vector3(0, 1, 0));
    Frames(3);
    EXPECT_EQ(m->Owner(), thief);
    EXPECT_EQ(m->Stage(), MonsterStage::InSlot);
    EXPECT_EQ(m->Money(), 0) << "the uncollected money stays behind";
    EXPECT_FALSE(thief->Holding());
    Restart();
    EXPECT_TRUE(SmData::Cache().monsters.empty()) << "the player's record no longer lists it";
}

TEST_F(StealGameplayTest, AStandInHitByTheWeaponDropsTheMonsterBackIntoItsSlot) {
    Start(100000);
    Monster* m = Bought(1);
    ScriptedThief* thief = Thief(rooms[1]);
    auto* weapon = engine::GameObject::Create("Sword", &player->GetTransform());
    // The blade is 1.2 deep and centred 1.2 ahead, so it reaches from 0.6 to 1.8 in front of the
    // player. The thief is put at 1.5, inside that span.
    weapon->GetTransform().SetLocalPosition(Vector3(0, 1, 1.2f));
    auto* blade = weapon->AddComponent<engine::BoxCollider>();
    blade->size = {0.4f, 1.5f, 1.2f};
    player->ArmWeaponObject(*weapon);
    m->Steal(*thief);
    ASSERT_TRUE(thief->Holding());
    Put(*thief, player->GetTransform().Position() + Vector3(0, 0, 1.5f));
    Frames(2);
    EXPECT_FALSE(thief->Motor()->IsDead()) << "the weapon is off between swings";
    player->DoAttack();
    // Long enough for the blade to go live partway through the swing and touch the thief.
    Seconds(0.5f);
    EXPECT_TRUE(thief->Motor()->IsDead());
    EXPECT_FALSE(thief->Holding());
    EXPECT_EQ(m->Stage(), MonsterStage::InSlot);
    // Ownership changes at the thief's gate and not at the grab, so a knock-down on the way has no
    // owner to restore.
    EXPECT_EQ(m->Owner(), player);
    // 2.5 seconds after the swing began the thief is still down, whenever within it the hit fell.
    // The further 0.7 make 3.2, past the latest possible recovery at about 3.13.
    Seconds(2.0f);
    EXPECT_TRUE(thief->Motor()->IsDead());
    Seconds(0.7f);
    EXPECT_FALSE(thief->Motor()->IsDead()) << "down for 2.634 s";
    // A player carrying cannot swing.
    m->Grab(*player);
    player->DoAttack();
    EXPECT_FALSE(player->Motor()->Attacking());
}

TEST_F(StealGameplayTest, TheWeaponComesBackOnTheNewModelAfterASkinChange) {
    Write("templates/Bat.json", R"({"name": "Bat", "children": [{"name": "Hit",
        "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 1, 0.5]}}]}]})");
    Map();
    auto ref = RefData();
    ref->weapons = {engine::TemplateRef::Load("Bat")};
    // Start is not used in this test because the reference data with the weapon has to be in place
    // between Map and the first frame.
    map->smRefData = engine::AssetRef<SmRefData>("SmRefData", ref);
    Frames(1);
    player = Player(rooms[0]);
    ASSERT_TRUE(player->weapon);
    engine::Ref<CharacterSkin> oldModel = player->skin;
    player->ChangeSkinWithFx(0);
    // The model is not replaced within the call, so the swap is given time before the new one is
    // examined.
    Seconds(0.3f);
    ASSERT_NE(player->skin.get(), oldModel.get());
    ASSERT_TRUE(player->weapon) << "the old weapon went with the old model";
    EXPECT_TRUE(player->weapon->GetTransform().IsChildOf(player->skin->GetTransform()));
    ASSERT_TRUE(player->weaponCollider);
    EXPECT_TRUE(player->weaponCollider->CompareTag(SmConst::Tags::Weapon));
    // Re-arming must leave the collider off, or the new weapon would hit whatever it touched
    // without a swing.
    EXPECT_FALSE(player->weaponCollider->Enabled());
    player->DoAttack();
    Seconds(0.4f);
    EXPECT_TRUE(player->weaponCollider->Enabled()) << "live from 0.25 s into the swing";
    Seconds(1.0f);
    EXPECT_FALSE(player->weaponCollider->Enabled()) << "and off once the swing has ended";
    // No balance was written, so the player has the start money of 500, enough for a species 0 at
    // 100.
    Monster* m = Bought(0);
    m->Grab(*player);
    EXPECT_FALSE(player->weapon->ActiveSelf()) << "hidden while carrying";
}

TEST_F(StealGameplayTest, ALockingRoomTellsItsThievesAndForgetsThem) {
    Start(100000);
    Thief(rooms[1]);
    // Makes sure the room is open first, since a lock already running would ignore the 20 seconds
    // set below.
    rooms[1]->SetLock(false, 0);
    // A thief needs a home of its own, and the two rooms of the map are taken. The new room is
    // appended, so rooms[1] stays the same one.
    ScriptedThief* other = Thief(Room("RoomC", {0, 0, 40}));
    rooms[1]->AddThief(*other);
    rooms[1]->AddThief(*other);
    EXPECT_FALSE(rooms[1]->Stealable());
    rooms[1]->SetLock(true, 20);
    // The thief was added twice and is told twice, once per entry.
    EXPECT_EQ(other->roomLockedCalls, 2) << "every thief on record is told";
    EXPECT_TRUE(rooms[1]->CurrThieves().empty());
    rooms[1]->SetLock(true, 50);
    EXPECT_EQ(rooms[1]->LockRemain(), 19) << "a lock is never extended (it shows 20, then counts)";
}

}  // namespace

namespace {

TEST_F(StealGameplayTest, TheCameraClampsItsPitchAndTurnsOnlyWhileThePlayerSteers) {
    Start();
    auto* camGo = engine::GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<SmCameraManager>();
    cam->groundLayers = 0;  // nothing pulls it in here
    cam->SetTarget(player->Motor());
    const float yaw = cam->Yaw();
    cam->OnBeginDrag();
    // A drag of 1000 is far more than the pitch range allows, so the result is the limit itself.
    cam->OnDrag({0, 1000});
    EXPECT_FLOAT_EQ(cam->Pitch(), -60) << "a drag that would go lower stops at the clamp";
    cam->OnDrag({50, 0});
    // A drag of 50 turns the yaw by 10 degrees, 0.2 per unit.
    EXPECT_FLOAT_EQ(cam->Yaw(), yaw + 10);
    cam->OnEndDrag();
    cam->OnDrag({50, 0});
    EXPECT_FLOAT_EQ(cam->Yaw(), yaw + 10) << "no drag without a begin";

    // A known yaw of 0 gives the turning checks below a simple starting angle.
    cam->SetYawPitch(0, 20);
    Seconds(1);
    EXPECT_FLOAT_EQ(cam->Yaw(), 0) << "standing still never turns the camera";
    // Walking along +x: the yaw turns toward 90 at 30 degrees a second.
    engine::InputEvent push;
    push.type = engine::InputEventType::VirtualStick;
    push.x = 1;
    push.y = 0;
    // One event is enough: the stick keeps its position for the frames that follow, until
    // Input::Reset lets it go.
    engine::Input::Inject(push);
    Seconds(1);
    EXPECT_NEAR(cam->Yaw(), 30, 2);
    Seconds(4);
    // Five seconds at 30 degrees would make 150, so a yaw near 90 shows that the turn ends at the
    // walking direction.
    EXPECT_NEAR(cam->Yaw(), 90, 5.5f);
    engine::Input::Reset();
}

}  // namespace
