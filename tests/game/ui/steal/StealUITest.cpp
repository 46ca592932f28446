// The steal mode's interface pieces on the small test map: the tutorial's four steps and their
// resumption, the monster index, the rebirth popup's rows, the texts of the HUD.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/popups/PopupTypes.h"
#include "game/ui/steal/SmTutorial.h"
#include "game/ui/steal/SmUIManager.h"
#include "game/ui/steal/StealPopups.h"
#include "game/ui/steal/StealUITypes.h"
#include "tests/game/steal/StealFixture.h"

using namespace hopscape_test;
using engine::Vector3;

namespace {

// The tween manager is one shared instance, so it is reset both before and after a test to keep
// tweens from running on into the next.
class StealUITest : public StealTest {
protected:
    BarePlayer* player = nullptr;
    void SetUp() override {
        StealTest::SetUp();
        engine::TweenManager::I().Reset();
        RegisterPopupTypes();
        RegisterStealUITypes();
    }
    void TearDown() override {
        engine::TweenManager::I().Reset();
        StealTest::TearDown();
    }
    // The order matters: the map comes first, then money and tutorial step are set and written,
    // and only then does a frame run and the player join room 0. The rooms and the tutorial thus
    // start from the requested progress.
    void Start(int tutorialStep, int64_t money = 5000) {
        Map();
        SmData::Cache().money = money;
        SmData::Cache().tutorialStep = tutorialStep;
        SmData::Write();
        Frames(1);
        player = Player(rooms[0]);
        Frames(1);
    }
    // The four step objects are attached before any frame runs. Their index is the step number:
    // object 0 shows during step 0, object 2 during step 2.
    SmTutorial* Tutorial() {
        auto* go = engine::GameObject::Create("Tutorial");
        auto* tutorial = go->AddComponent<SmTutorial>();
        for (int i = 0; i < 4; ++i)
            tutorial->guideStepUIs.emplace_back(engine::GameObject::Create("Step", &go->GetTransform()));
        return tutorial;
    }
    static int SavedStep() {
        // Restarting first means the step returned is the one that was saved, not just the one
        // held in memory.
        Restart();
        return SmData::Cache().tutorialStep;
    }
};

TEST_F(StealUITest, TheFourTutorialStepsCompleteInOrderAndAreSavedOneByOne) {
    Start(0);
    EXPECT_FALSE(rooms[0]->IsLocked()) << "an unfinished tutorial leaves the room open at start";
    SmTutorial* tutorial = Tutorial();
    // The tutorial destroys itself after the last step, so its end is checked through a Ref and
    // not the raw pointer.
    engine::Ref<SmTutorial> alive(tutorial);
    Frames(3);
    EXPECT_TRUE(tutorial->guideStepUIs[0]->ActiveSelf());
    // One unit of movement is enough to meet the goal of step 0.
    Put(*player, player->GetTransform().Position() + Vector3(0, 0, 1));
    Frames(3);
    EXPECT_EQ(SavedStep(), 1);

    Frames(2);
    ASSERT_TRUE(tutorial->MonsterToBuy()) << "the arrow points at the cheapest monster on the catwalk";
    // Starting from the largest value lets the first price replace it. Prices are compared, not
    // monsters, because two on the catwalk may cost the same.
    int64_t cheapest = INT64_MAX;
    for (const auto& m : map->FreeMonsters()) cheapest = std::min(cheapest, m->Price());
    EXPECT_EQ(tutorial->MonsterToBuy()->Price(), cheapest);
    tutorial->MonsterToBuy()->OnBuy(*player);
    Frames(2);
    EXPECT_EQ(SavedStep(), 2);
    EXPECT_TRUE(tutorial->guideStepUIs[2]->ActiveSelf());

    // Locking the room is the goal of step 2; the 60 seconds outlast the 20 the test then waits
    // for the monster.
    rooms[0]->SetLock(true, 60);
    Frames(2);
    EXPECT_EQ(SavedStep(), 3);
    Seconds(20);  // the monster walks home and earns
    Monster* m = rooms[0]->GetSlot(0)->CurrMonster();
    // Collecting needs a monster standing in the slot, so the test stops here if it has not
    // arrived.
    ASSERT_TRUE(m && m->Stage() == MonsterStage::InSlot);
    player->Collect(*rooms[0]->GetSlot(0));
    Frames(2);
    EXPECT_EQ(SavedStep(), 4);
    EXPECT_TRUE(SmData::Cache().TutorialCompleted());
    Frames(1);
    EXPECT_FALSE(alive) << "the tutorial removes itself when done";
}

TEST_F(StealUITest, ARestartResumesAtTheFirstUnfinishedStepAndPassesMetGoalsAtOnce) {
    // Quit after the purchase was saved but before its step was: step 1 passes at once.
    Start(1, 5000);
    Monster* bought = Monster::Create(map->smRefData->GetMonster(0, MonsterVariant::Normal), {}, {}, nullptr);
    // Bought before the tutorial exists, so no purchase happens while it watches; step 1 can pass
    // only from the monsters already listed in the data.
    bought->OnBuy(*player);
    SmTutorial* tutorial = Tutorial();
    Frames(4);
    EXPECT_EQ(SavedStep(), 2) << "the list already holds a monster";
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_TRUE(tutorial->guideStepUIs[2]->ActiveSelf());
    EXPECT_FALSE(tutorial->guideStepUIs[0]->ActiveSelf());
}

TEST_F(StealUITest, WithNoMonsterInASlotTheCollectStepCompletesAtOnce) {
    // No monster was bought, so there is nothing to collect from, and step 3 must move on to 4
    // instead of holding the player there.
    Start(3);
    Tutorial();
    Frames(4);
    EXPECT_EQ(SavedStep(), 4);
}

TEST_F(StealUITest, TheMonsterIndexListsEverySpeciesInEachVariantTab) {
    Start(4);
    // The unit template is written by the test itself and must exist before TemplateRef::Load asks
    // for it by name below.
    Write("templates/Unit.json", R"({"name": "Unit", "components": [{"type": "RectTransform"},
        {"type": "MonsterIndexUnit"}]})");
    auto* go = engine::GameObject::Create("Index");
    go->AddComponent<engine::RectTransform>();
    engine::GameObject::Create("Root", &go->GetTransform())->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<MonsterIndexPopup>();
    // Sized once before the loop, so the tab reference taken in each pass stays valid. The checks
    // below index the same tabs by variant.
    popup->tabs.items.resize(3);
    for (int v = 0; v < 3; ++v) {
        MonsterIndexTab& tab = popup->tabs.items[static_cast<size_t>(v)];
        tab.content = engine::GameObject::Create("Content", &go->GetTransform());
        tab.unitParent = engine::GameObject::Create("Grid", &tab.content->GetTransform());
        tab.unitTemplate = engine::TemplateRef::Load("Unit");
        auto* button = engine::GameObject::Create("Tab", &go->GetTransform());
        button->AddComponent<engine::RectTransform>();
        tab.tabButton = button->AddComponent<MonsterIndexTabButton>();
    }
    popup->Show();
    // Five entries at one a frame need five frames; seven leave two to spare.
    Frames(7);
    for (MonsterVariant v : {MonsterVariant::Normal, MonsterVariant::Gold, MonsterVariant::Diamond}) {
        EXPECT_EQ(popup->UnitCount(v), 5) << "one entry per species, added one a frame";
    }
    EXPECT_TRUE(popup->tabs[MonsterVariant::Normal].content->ActiveSelf());
    EXPECT_FALSE(popup->tabs[MonsterVariant::Gold].content->ActiveSelf());
    popup->OnChangeTabClick(MonsterVariant::Gold);
    EXPECT_TRUE(popup->tabs[MonsterVariant::Gold].content->ActiveSelf());
    EXPECT_FALSE(popup->tabs[MonsterVariant::Normal].content->ActiveSelf());
    // Index 4 is the last of the five entries, so the gold tab was filled to its end even though
    // it was hidden until the click.
    auto* unit = popup->tabs[MonsterVariant::Gold]
                     .unitParent->GetTransform()
                     .Children()[4]
                     ->GetGameObject()
                     .GetComponent<MonsterIndexUnit>();
    ASSERT_NE(unit, nullptr);
}

TEST_F(StealUITest, TheRebirthPopupShowsTheNextLevelAndTheCashProgress) {
    Start(4, 2000);
    auto* go = engine::GameObject::Create("Rebirth");
    go->AddComponent<engine::RectTransform>();
    engine::GameObject::Create("Root", &go->GetTransform())->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<RebirthPopup>();
    // The icon sits on the row itself and the text on a child, so each part has its own object.
    auto row = [&](const char* name) {
        auto* r = engine::GameObject::Create(name, &go->GetTransform())->AddComponent<RebirthItemUI>();
        r->iconDisplay = r->GetGameObject().AddComponent<engine::Image>();
        r->valueText = engine::GameObject::Create("Value", &r->GetTransform())->AddComponent<engine::Text>();
        return r;
    };
    popup->requiredCash = row("Cash");
    popup->cashBonus = row("Bonus");
    popup->multiplier = row("Multi");
    popup->lockBaseBonus = row("Lock");
    popup->slotBonus = row("Slots");
    // No frame follows, so Show must fill in all the rows before it returns.
    popup->Show();
    EXPECT_EQ(popup->requiredCash->valueText->text, "$8K");
    EXPECT_FLOAT_EQ(popup->requiredCash->iconDisplay->fillAmount, 0.25f) << "2000 of 8000";
    EXPECT_EQ(popup->cashBonus->valueText->text, "$1K");
    EXPECT_EQ(popup->multiplier->valueText->text, "1.5x");
    EXPECT_EQ(popup->lockBaseBonus->valueText->text, "+10s");
    EXPECT_EQ(popup->slotBonus->valueText->text, "+3");
}

TEST(SmUIManagerTexts, TimesAndMoneyChangesReadAsTheHudShowsThem) {
    // 905 is 15 times 60 plus 5. Negative times stop at zero, and minutes are not folded into
    // hours, so 6000 seconds read as 100:00.
    EXPECT_EQ(SmUIManager::ToTimeText(905), "15:05");
    EXPECT_EQ(SmUIManager::ToTimeText(59), "00:59");
    EXPECT_EQ(SmUIManager::ToTimeText(-4), "00:00");
    EXPECT_EQ(SmUIManager::ToTimeText(6000), "100:00");
    // Changes are shortened to thousands and carry their sign, a plus included: -1500 gives -1.5K.
    EXPECT_EQ(SmUIManager::ChangeText(-1500), "-1.5K");
    EXPECT_EQ(SmUIManager::ChangeText(50000), "+50K");
}

}  // namespace
