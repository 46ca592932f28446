// The lose popup itself: the late decline button, the backdrop, the rewarded skip and the
// answer it gives. When it is offered (the death count) is the player's controller's concern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/EndPopupTypes.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/UIManager.h"
#include "tests/game/ui/popups/PopupFixture.h"

using namespace popup_test;

namespace {

// Holds a lose popup with its buttons and backdrop, plus a UIManager whose toast shows messages to
// the player. Tests call Open() and then Skip() or Retry(), and read the answer from isSkip, which
// is empty until one is given.
class LosePopups : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        RegisterEndPopupTypes();
        EndPopupHooks::Reset();
        // A fixed detail that the skip test expects in brackets at the end of the reward's log
        // line.
        EndPopupHooks::logDetail = [] { return std::string("CourseWorld_cp3"); };

        engine::GameObject* ui = engine::GameObject::Create("UI", &canvas->GetTransform());
        toast = engine::GameObject::Create("Toast", &ui->GetTransform())->AddComponent<engine::Text>();
        ui->AddComponent<UIManager>()->toastText = toast;

        popup = Place<LosePopup>("Lose");
        engine::Transform& root = popup->GetTransform().GetChild(0)->GetGameObject().GetTransform();
        root.GetGameObject().AddComponent<engine::RectTransform>();
        popup->nopeButton = engine::GameObject::Create("Nope", &root);
        popup->gButton = engine::GameObject::Create("Skip", &root);
        // Starts hidden, so a test that finds it active knows the popup turned it on.
        popup->gButton->SetActive(false);
        popup->imgBG = engine::GameObject::Create("BG", &root)->AddComponent<engine::Image>();
        // Neither black nor opaque, so a replaced backdrop differs from it in alpha as well as
        // colour.
        popup->imgBG->color = engine::Color(0.5f, 0.5f, 1, 0.8f);
        manager->popups.push_back({popup, {}});
    }
    void TearDown() override {
        // The override is static and would otherwise go on granting rewards in later tests.
        engine::Settings::Override("test_reward", "false");
        EndPopupHooks::Reset();
        PopupTest::TearDown();
    }
    void Open() {
        manager->Show<LosePopup>();
        Frames(1);
    }
    float NopeScale() const { return popup->nopeButton->GetTransform().LocalScale().x; }

    LosePopup* popup = nullptr;
    engine::Text* toast = nullptr;
};

}  // namespace

// The button stays at scale 0 until 0.25 + 1 = 1.25 s. The first check, at about 1.1 s, falls
// before that; the second, at about 1.6 s, leaves some 0.35 s for it to grow to full size.
TEST_F(LosePopups, DeclineButtonGrowsInAfterTheOpeningWhileSkipIsThereFromTheStart) {
    Open();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->gButton->ActiveSelf());
    EXPECT_EQ(NopeScale(), 0.0f);
    EXPECT_NEAR(popup->root->GetComponent<engine::RectTransform>()->anchorMin.x, 0.0f, 1e-6f);
    Seconds(1.1f);  // opening 0.25 s + most of the 1 s delay
    EXPECT_EQ(NopeScale(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(NopeScale(), 1.0f, 1e-4f);
    EXPECT_EQ(popup->imgBG->color.r, 0.5f) << "an organic player keeps the authored backdrop";
}

// The colour is read straight after Show with no frame run, so it has to be set during the call
// itself.
TEST_F(LosePopups, NonOrganicPlayerGetsABlackBackdrop) {
    EndPopupHooks::isNonOrganicUser = [] { return true; };
    manager->Show<LosePopup>();
    EXPECT_EQ(popup->imgBG->color, engine::Color(0, 0, 0, 1));
}

TEST_F(LosePopups, SkipNeedsAnEarnedRewardAndTheFirstAnswerStands) {
    Open();

    // No video: the player is told and the offer stays open, undecided.
    popup->Skip();
    Frames(2);
    EXPECT_EQ(toast->text, "VIDEO ADS NOT AVAILABLE");
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->isSkip.has_value());

    // From here a skip earns its reward without a video, and the answer is expected as soon as
    // Skip() returns.
    engine::Settings::Override("test_reward", "true");
    engine::LogCapture log;
    popup->Skip();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info,
                              "Reward granted without a video: LosePopupSkip (CourseWorld_cp3)"))
        << "placement and the level's detail";
    EXPECT_EQ(popup->isSkip, std::optional<bool>(true));
    EXPECT_FALSE(popup->IsOpen());
    // Retry alone would answer false, so a value still true shows that the late call was ignored.
    popup->Retry();
    EXPECT_EQ(popup->isSkip, std::optional<bool>(true)) << "the first answer stands";
}

TEST_F(LosePopups, DecliningClosesAndAReusedPopupStartsUndecided) {
    Open();
    popup->Retry();
    EXPECT_EQ(popup->isSkip, std::optional<bool>(false));
    // Gives the closing time to finish before the same object is shown again.
    Seconds(0.5f);
    EXPECT_FALSE(popup->IsOpen());
    Open();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->isSkip.has_value()) << "each showing asks again";
}
