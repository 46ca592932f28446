// The home screen: when it offers the daily gift by itself, the gift button and its notice,
// and the level lists' progress and online counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/services/RemoteValues.h"
#include "game/ui/home/HomeUI.h"
#include "game/ui/home/LevelMenus.h"
#include "game/ui/home/LevelSelectorUnit.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

// Builds bare level buttons and a bare home screen in code and checks what gets written to them.
// LevelMenus::Fill takes the buttons in list order: progress comes from the saved checkpoint and
// the level's total, the online count from the button's place in the list. Unit lays out
// recognisable starting values, so a test can tell a button that was left alone from one that was
// filled. The user cache and the remote values are static and are reset before and after a test.
class HomeScreenTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UserData::ResetCache();
        RemoteValues::Reset();
        ref = std::make_shared<RefData>();
        // The totals behind the expected texts: 20 and 16 are shown as progress, while Lava's
        // single checkpoint is the case with none to show. "Unlisted" is left out on purpose.
        ref->levels = {{"Course", 20}, {"Escape", 16}, {"Lava", 1}};
        ref->Init();
        // A fixed seed makes the random online counts the same from run to run.
        engine::Random::InitState(3);
    }
    void TearDown() override {
        RemoteValues::Reset();
        UserData::ResetCache();
        RuntimeTest::TearDown();
    }
    // With online false the button keeps a null onlineNumber, as a layout without that label
    // would.
    LevelSelectorUnit* Unit(const std::string& scene, bool online = true) {
        engine::GameObject* o = engine::GameObject::Create("Unit" + scene);
        auto* unit = o->AddComponent<LevelSelectorUnit>();
        unit->sceneName = scene;
        unit->progress =
            engine::GameObject::Create("Fill", &o->GetTransform())->AddComponent<engine::Image>();
        unit->progress->fillAmount = 0.9f;  // as laid out
        unit->progressText =
            engine::GameObject::Create("Text", &o->GetTransform())->AddComponent<engine::Text>();
        unit->progressText->text = "laid out";
        if (online)
            unit->onlineNumber =
                engine::GameObject::Create("N", &o->GetTransform())->AddComponent<engine::Text>();
        return unit;
    }
    // std::stoi throws on empty text, so this is for buttons that Fill has given a number; the
    // hidden one is checked for empty text instead.
    static int Online(const LevelSelectorUnit* unit) { return std::stoi(unit->onlineNumber->text); }

    std::shared_ptr<RefData> ref;
};

}  // namespace

TEST(HomeUIGift, OpensByItselfOnTheFirstHomeVisitOfARunButWaitsForTheSecondOnTheVeryFirstRun) {
    struct Case {
        int homeStarts;
        bool firstOpen, canClaim, offers;
    };
    // The gift must be claimable and the visit must be exactly the right one: the first in an
    // ordinary run, the second in the very first run. A third visit is too late even there.
    for (Case c : {Case{1, false, true, true}, Case{2, false, true, false}, Case{1, true, true, false},
                   Case{2, true, true, true}, Case{3, true, true, false}, Case{1, false, false, false},
                   Case{2, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.homeStarts << " " << c.firstOpen << " " << c.canClaim);
        EXPECT_EQ(HomeUI::OffersGiftAtStart(c.homeStarts, c.firstOpen, c.canClaim), c.offers);
    }
}

TEST_F(HomeScreenTest, TheGiftButtonStaysWhileGiftsAreLeftAndItsNoticeWhileOneCanBeClaimed) {
    engine::GameObject* o = engine::GameObject::Create("HomeUI");
    auto* home = o->AddComponent<HomeUI>();
    home->mysteryGift = engine::GameObject::Create("Gift", &o->GetTransform());
    home->mysteryGiftNoti = engine::GameObject::Create("Noti", &home->mysteryGift->GetTransform());
    UserData& user = UserData::Cache();
    struct Case {
        int dailyIndex;
        bool claimedJustNow, button, notice;
    };
    // Indexes 0 to 6 still have a gift to give, so the button shows; at 7 none is left and both
    // go. At index 3 the gift was claimed just now, so the button stays without its notice.
    for (Case c : {Case{0, false, true, true}, Case{3, true, true, false}, Case{6, false, true, true},
                   Case{7, false, false, false}}) {
        SCOPED_TRACE(c.dailyIndex);
        user.dailyIndex = c.dailyIndex;
        // A claim time of 0 lies far in the past, so the next gift is due.
        user.claimDaily = c.claimedJustNow ? LocalTicks::Now() : 0;
        home->UpdateGift();
        EXPECT_EQ(home->mysteryGift->ActiveSelf(), c.button);
        EXPECT_EQ(home->mysteryGiftNoti->ActiveSelf(), c.notice);
    }
}

TEST_F(HomeScreenTest, ButtonsShowSavedProgressAndOnlineCountsThatFallDownTheList) {
    UserData& user = UserData::Cache();
    user.SetCurrentCheckpoint("Course", 7);
    LevelSelectorUnit* course = Unit("Course");
    LevelSelectorUnit* hidden = Unit("Escape");
    hidden->GetGameObject().SetActive(false);
    LevelSelectorUnit* escape = Unit("Escape");
    LevelSelectorUnit* lava = Unit("Lava");
    LevelSelectorUnit* unknown = Unit("Unlisted");
    std::vector<LevelSelectorUnit*> extra;
    // These share a name without a level, yet still get online counts, because those follow the
    // place in the list and not the level.
    for (int i = 0; i < 6; ++i) extra.push_back(Unit("Unlisted"));
    LevelSelectorUnit* silent = Unit("Course", false);

    std::vector<LevelSelectorUnit*> list = {course, hidden, escape, lava, unknown};
    list.insert(list.end(), extra.begin(), extra.end());
    // Added last, so that its place can't shift the ranges expected of the others.
    list.push_back(silent);
    LevelMenus::Fill(list);

    EXPECT_EQ(course->progressText->text, "7/20");
    EXPECT_NEAR(course->progress->fillAmount, 0.35f, 1e-6f);
    EXPECT_EQ(escape->progressText->text, "0/16");
    EXPECT_EQ(hidden->progressText->text, "laid out") << "a hidden button is left alone";
    EXPECT_EQ(lava->progressText->text, "laid out") << "one checkpoint: no progress to show";
    EXPECT_EQ(unknown->progressText->text, "laid out") << "no level of that name";
    EXPECT_NEAR(lava->progress->fillAmount, 0.9f, 1e-6f);

    // [min, max) per place in the list; the hidden button takes no place.
    struct Range {
        const LevelSelectorUnit* unit;
        int min, max;
    };
    std::vector<Range> ranges = {
        {course, 3000, 4500}, {escape, 2600, 4200}, {lava, 2200, 3900}, {unknown, 1800, 3600}};
    // The lower bound drops by 400 a place from 3000 but stops at 400: the eighth place would be
    // 3000 - 7 * 400 = 200 and gets 400. The upper bound drops by 300 from 4500, down to 4500 - 9
    // * 300 = 1800 at the tenth.
    int mins[] = {1400, 1000, 600, 400, 400, 400};
    int maxs[] = {3300, 3000, 2700, 2400, 2100, 1800};
    for (int i = 0; i < 6; ++i) ranges.push_back({extra[i], mins[i], maxs[i]});
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.unit->GetGameObject().Name());
        int n = Online(r.unit);
        EXPECT_GE(n, r.min);
        EXPECT_LT(n, r.max);
    }
    EXPECT_TRUE(hidden->onlineNumber->text.empty());
    EXPECT_EQ(silent->progressText->text, "7/20") << "a button without an online label still shows progress";

    // A finished level shows total/total.
    user.SetCurrentCheckpoint("Course", 20);
    // A second Fill on the same button replaces the text of the first, from "7/20" to "20/20".
    LevelMenus::Fill({course});
    EXPECT_EQ(course->progressText->text, "20/20");
    EXPECT_NEAR(course->progress->fillAmount, 1.0f, 1e-6f);
}

TEST_F(HomeScreenTest, ARemoteKeySendsTheButtonToAnotherSceneAndItsProgress) {
    UserData::Cache().SetCurrentCheckpoint("Escape", 5);
    LevelSelectorUnit* unit = Unit("Course");
    unit->remoteValueKey = "home_level_1";
    EXPECT_EQ(unit->SceneName(), "Course") << "the scene name is the default";
    RemoteValues::getString = [](const std::string& key, const std::string& fallback) {
        return key == "home_level_1" ? std::string("Escape") : fallback;
    };
    // The name was already asked for once above, so this also shows that SceneName looks the key
    // up again instead of keeping its first answer.
    EXPECT_EQ(unit->SceneName(), "Escape");
    LevelMenus::Fill({unit});
    // Both numbers belong to the scene the key names: checkpoint 5 saved for Escape and Escape's
    // total of 16, not Course's 20.
    EXPECT_EQ(unit->progressText->text, "5/16");
}
