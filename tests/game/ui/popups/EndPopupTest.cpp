// The end-of-level popup: the win or lose look, the worn skins' pictures, the run's numbers, and
// the two ways out.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/GameManager.h"
#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/EndPopupTypes.h"
#include "tests/game/ui/popups/PopupFixture.h"

using namespace popup_test;

namespace {

// Only the avatar name is filled in; the tests compare it with the sprite name on the popup's
// images.
SkinInfo Avatar(const char* avatar) {
    SkinInfo info;
    info.avatar = avatar;
    return info;
}

// Gives the popup two character skins and three pet skins to choose from. A test sets the worn ids
// in the user data, shows the popup that Make() builds, and reads the result off its images and
// objects.
class EndPopups : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Must come after the base SetUp, which clears the component registry and would drop these
        // types again.
        RegisterEndPopupTypes();
        // The hooks are static and outlive a test, so they are reset here as well as in TearDown.
        EndPopupHooks::Reset();
        ref = std::make_shared<RefData>();
        ref->characterInfos = {Avatar("Char0"), Avatar("Char1")};
        // Pet 0 has an empty avatar name, and the cases that wear it expect the picture and its
        // frame to be hidden.
        ref->petInfos = {Avatar(""), Avatar("Pet1"), Avatar("Pet2")};
        ref->Init();
        UserData& user = UserData::Cache();
        // The sizes match the two lists above: ids 0 to 1 for characters, 0 to 2 for pets.
        user.characterSkin.Init(2);
        user.petSkin.Init(3);
    }
    void TearDown() override {
        EndPopupHooks::Reset();
        // Cache() hands out one shared object, so it is overwritten with a fresh one to keep the
        // worn ids out of the next test.
        UserData::Cache() = UserData();
        PopupTest::TearDown();
    }
    // The popup as authored: a picture backdrop, both message groups and both avatars.
    EndGamePopup* Make() {
        auto* popup = Place<EndGamePopup>("EndGame");
        engine::Image* backdrop = popup->GetComponent<engine::Image>();
        // A named sprite and a colour that is not black let a test tell the authored backdrop from
        // the plain black one shown on a loss.
        backdrop->sprite.name = "Backdrop";
        backdrop->color = engine::Color(0.2f, 0.3f, 0.4f, BG_ALPHA);
        // Child 0 is the inactive "Root" that Place creates before it adds the popup component.
        engine::Transform& root = popup->GetTransform().GetChild(0)->GetGameObject().GetTransform();
        root.GetGameObject().AddComponent<engine::RectTransform>();
        popup->win = engine::GameObject::Create("Win", &root);
        popup->lose = engine::GameObject::Create("Lose", &root);
        popup->characterAvatar = engine::GameObject::Create("Char", &root)->AddComponent<engine::Image>();
        engine::GameObject* petFrame = engine::GameObject::Create("PetFrame", &root);
        popup->petFrame = petFrame;
        popup->petAvatar =
            engine::GameObject::Create("Pet", &petFrame->GetTransform())->AddComponent<engine::Image>();
        // Listed with the manager so that Show<EndGamePopup>() finds this very object, which the
        // tests assert.
        manager->popups.push_back({popup, {}});
        return popup;
    }

    std::shared_ptr<RefData> ref;
};

}  // namespace

// One popup instance goes through all the cases, win and loss in turn. The third case is therefore
// a win on a backdrop that the second has blanked, and passes only if the authored sprite and
// colour come back.
TEST_F(EndPopups, ShowsTheOutcomeAndTheWornSkinsAndAWinAfterALossGetsTheAuthoredBackdrop) {
    struct Case {
        bool victory;
        int character, pet;
        const char* characterAvatar;
        bool petShown;
        const char* petAvatar;
    };
    // With two characters, id 5 falls back to index 1, "Char1"; with three pets, id 9 falls back
    // to index 2, "Pet2".
    const std::vector<Case> cases = {
        {true, 1, 0, "Char1", false, ""},
        {false, 0, 2, "Char0", true, "Pet2"},
        {true, 5, 9, "Char1", true, "Pet2"},  // ids out of range read as the last skin
        {false, 0, 0, "Char0", false, ""},
    };
    EndGamePopup* popup = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "victory=" << c.victory << " pet=" << c.pet);
        UserData::Cache().characterSkin.SetCurrentId(c.character);
        UserData::Cache().petSkin.SetCurrentId(c.pet);
        ASSERT_EQ(manager->Show<EndGamePopup>(), popup);
        popup->Init(c.victory);
        // Runs 30 frames so that the opening animation is over before the alpha and the anchors
        // are read.
        Seconds(0.5f);

        EXPECT_EQ(popup->win->ActiveSelf(), c.victory);
        EXPECT_EQ(popup->lose->ActiveSelf(), !c.victory);
        EXPECT_EQ(popup->characterAvatar->sprite.name, c.characterAvatar);
        EXPECT_EQ(popup->petAvatar->GetGameObject().ActiveSelf(), c.petShown);
        EXPECT_EQ(popup->petFrame->ActiveSelf(), c.petShown) << "no empty frame beside the avatar";
        if (c.petShown) {
            EXPECT_EQ(popup->petAvatar->sprite.name, c.petAvatar);
        }

        const engine::Image& bg = *popup->background;
        // A loss clears the sprite and turns the colour black, while the alpha stays 0.6 in both
        // outcomes.
        EXPECT_EQ(bg.sprite.name, c.victory ? "Backdrop" : "");
        EXPECT_NEAR(bg.color.r, c.victory ? 0.2f : 0.0f, 1e-5f);
        EXPECT_NEAR(bg.color.b, c.victory ? 0.4f : 0.0f, 1e-5f);
        EXPECT_NEAR(bg.color.a, BG_ALPHA, 1e-4f) << "the fade-in still ends at the authored alpha";
        EXPECT_NEAR(popup->root->GetComponent<engine::RectTransform>()->anchorMin.x, 0.0f, 1e-6f);

        // Closed at the end of each round, so the next Show opens the popup anew.
        popup->Close(false);
    }
}

TEST_F(EndPopups, TheRunsNumbersAreFilledInAndANewBestIsMarked) {
    EndGamePopup* popup = Make();
    engine::Transform& root = *popup->GetTransform().GetChild(0);
    // Puts each label under the content root and returns its text component, ready to be assigned
    // to the popup.
    auto label = [&](const char* name) {
        return engine::GameObject::Create(name, &root)->AddComponent<engine::Text>();
    };
    popup->timeText = label("Time");
    popup->deathsText = label("Deaths");
    popup->skippedText = label("Skipped");
    popup->bestText = label("Best");
    popup->newBestBadge = engine::GameObject::Create("NewBest", &root);
    struct Case {
        float time;
        int deaths, skipped;
        float best;
        bool newBest;
        const char* timeShown;
        const char* bestShown;
    };
    // Times round to tenths before they are split into minutes: 59.96 becomes 60.0 and reads
    // "1:00.0", not "0:60.0". Minutes don't roll over into hours, so 3725 s is 62 * 60 + 5,
    // "62:05.0". A best of 0 means there is none and reads "-".
    const Case cases[] = {
        {83.46f, 3, 1, 0, false, "1:23.5", "-"},  // a skipped run leaves no best yet
        {47.0f, 0, 0, 47.0f, true, "0:47.0", "0:47.0"},
        {59.96f, 12, 0, 47.0f, false, "1:00.0", "0:47.0"},
        {3725.0f, 1, 2, 3600.04f, false, "62:05.0", "60:00.0"},
    };
    // Shown and initialised once, then ShowRun is called for each case, so every call has to
    // overwrite the last one's values. The badge lit by the second case must go out again in the
    // third.
    ASSERT_EQ(manager->Show<EndGamePopup>(), popup);
    popup->Init(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeShown);
        LevelRun run;
        run.time = c.time;
        run.deaths = c.deaths;
        run.skipped = c.skipped;
        run.bestTime = c.best;
        run.newBest = c.newBest;
        popup->ShowRun(run);
        EXPECT_EQ(popup->timeText->text, c.timeShown);
        EXPECT_EQ(popup->deathsText->text, std::to_string(c.deaths));
        EXPECT_EQ(popup->skippedText->text, std::to_string(c.skipped));
        EXPECT_EQ(popup->bestText->text, c.bestShown);
        EXPECT_EQ(popup->newBestBadge->ActiveSelf(), c.newBest);
    }
    // A negative or infinite time can't be split into minutes and seconds, so it gets the same
    // dash as a missing best.
    EXPECT_EQ(EndGamePopup::FormatTime(-1), "-");
    EXPECT_EQ(EndGamePopup::FormatTime(std::numeric_limits<float>::infinity()), "-");
}

TEST_F(EndPopups, HomeLoadsTheHomeSceneAndRetryReloadsTheActiveOneByBuildIndex) {
    // Builds nothing and reports success, which is enough to make a scene loadable by index.
    auto empty = [](engine::Scene&, std::string&) { return true; };
    // The position in this list is the build index: Home is 1 and Level1 is 2.
    engine::SceneManager::SetBuildList({{"Startup", empty}, {"Home", empty}, {"Level1", empty}});
    ASSERT_TRUE(engine::SceneManager::LoadScene(2));

    engine::GameObject* object = engine::GameObject::Create("EndGame");
    // Kept inactive until both buttons are assigned, so the popup goes live fully wired.
    object->SetActive(false);
    object->AddComponent<engine::Image>();
    // Created before the buttons so that it is child 0, the place the content root has in the
    // other popups here.
    engine::GameObject::Create("Root", &object->GetTransform());
    auto* popup = object->AddComponent<EndGamePopup>();
    popup->homeButton =
        engine::GameObject::Create("Home", &object->GetTransform())->AddComponent<engine::Button>();
    popup->retryButton =
        engine::GameObject::Create("Retry", &object->GetTransform())->AddComponent<engine::Button>();
    object->SetActive(true);

    std::vector<int> loads;
    // Records the requested index instead of loading, so the active scene stays Level1 while both
    // buttons are pressed. It refers to the local vector and is of use only within this test.
    EndPopupHooks::loadScene = [&](int index) { loads.push_back(index); };
    popup->homeButton->Press();
    popup->retryButton->Press();
    // Home asks for index 1; retry asks for 2, the index of the scene loaded above.
    EXPECT_EQ(loads, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level1")
        << "the transition loads, not the popup";

    // Without a transition screen the popup loads the scene itself.
    EndPopupHooks::loadScene = nullptr;
    popup->GoToHome();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Home");
}
