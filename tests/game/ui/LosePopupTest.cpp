// The lose popup and the death count behind it: when it is offered, the late decline button,
// the rewarded skip, and what each answer does to the count and the respawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/EndPopupTypes.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/LosePopupFlow.h"
#include "game/ui/popups/UIManager.h"
#include "tests/game/ui/PopupFixture.h"

using namespace popup_test;

namespace {

// Plays the death-to-answer loop without a real player. Die counts a death in flow and starts its
// wait on the popup manager, a test answers with Retry or Skip, and the finished wait leaves its
// result in dieCount: 0 after a decline, -1 after an earned skip. OnRecoverComplete then stands
// for the end of the respawn and turns that -1 into one skipCheckpoint call. The hooks and the
// remembered threshold are static, so SetUp and TearDown both clear them.
class LosePopups : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        RegisterEndPopupTypes();
        EndPopupHooks::Reset();
        LosePopup::ForgetRemoteValue();
        // The hook holds this fixture's address, so TearDown has to reset it before the fixture is
        // destroyed.
        EndPopupHooks::skipCheckpoint = [this] { ++skips; };
        EndPopupHooks::logDetail = [] { return std::string("CourseWorld_cp3"); };

        engine::GameObject* ui = engine::GameObject::Create("UI", &canvas->transform());
        toast = engine::GameObject::Create("Toast", &ui->transform())->AddComponent<engine::Text>();
        ui->AddComponent<UIManager>()->toastText = toast;

        popup = Place<LosePopup>("Lose");
        engine::Transform& root = popup->transform().GetChild(0)->gameObject().transform();
        root.gameObject().AddComponent<engine::RectTransform>();
        popup->nopeButton = engine::GameObject::Create("Nope", &root);
        popup->gButton = engine::GameObject::Create("Skip", &root);
        // Hidden at first, so finding it active after a showing proves that the popup turned it
        // on.
        popup->gButton->SetActive(false);
        popup->imgBG = engine::GameObject::Create("BG", &root)->AddComponent<engine::Image>();
        popup->imgBG->color = engine::Color(0.5f, 0.5f, 1, 0.8f);
        manager->popups.push_back({popup, {}});
    }
    void TearDown() override {
        // The skip test switches this to true; put back here, it can't grant rewards in a later
        // test of the same process.
        engine::Settings::Override("test_reward", "false");
        EndPopupHooks::Reset();
        LosePopup::ForgetRemoteValue();
        PopupTest::TearDown();
    }
    // One death of the player: counted, then the wait the motor runs after the death animation.
    engine::SequenceHandle Die() {
        flow.OnPlayerDie();
        // Counting comes first because the wait decides from the count. It runs on the canvas's
        // manager rather than on the popup, so it can outlive a destroyed popup.
        return canvas->GetComponent<PopupManager>()->StartSequence(flow.CheckAndShowLosePopup());
    }
    static bool Running(const engine::SequenceHandle& h) { return h.IsRunning(); }
    float NopeScale() const { return popup->nopeButton->transform().localScale().x; }

    LosePopup* popup = nullptr;
    engine::Text* toast = nullptr;
    LosePopupFlow flow;
    int skips = 0;
};

}  // namespace

TEST_F(LosePopups, OfferedAtEverySecondDeathByDefaultAndDecliningRestartsTheCount) {
    EXPECT_EQ(LosePopup::DIE_TO_SHOW_LOSE_POPUP(), 2);
    engine::SequenceHandle first = Die();
    Frames(1);
    EXPECT_FALSE(Running(first)) << "the first death respawns at once";
    EXPECT_FALSE(popup->IsOpen());

    engine::SequenceHandle second = Die();
    Frames(1);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(Running(second)) << "the respawn waits for the answer";
    // Time alone doesn't answer for the player: two seconds on, the wait is still held.
    Seconds(2);
    EXPECT_TRUE(Running(second));

    popup->Retry();
    Frames(2);
    EXPECT_FALSE(Running(second));
    EXPECT_EQ(flow.dieCount, 0);
    EXPECT_FALSE(flow.OnRecoverComplete());
    EXPECT_EQ(skips, 0);

    Seconds(0.5f);
    // The count is back at 0, so this death makes 1, below the threshold of 2, and the next one
    // reaches it.
    Die();
    Frames(1);
    EXPECT_FALSE(popup->IsOpen()) << "two more deaths are needed after a decline";
    Die();
    Frames(1);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->isSkip.has_value()) << "a reused popup starts each showing undecided";
}

TEST_F(LosePopups, RemoteThresholdIsReadOnceAndOneOrLessOffersAtEveryDeath) {
    struct Case {
        long remote;
        int firstOfferAtDeath;
    };
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.remote);
        // The threshold is kept after its first read, so without this the second case would still
        // run on the first case's value.
        LosePopup::ForgetRemoteValue();
        int reads = 0;
        EndPopupHooks::remoteLong = [&](const std::string& key, long fallback) {
            ++reads;
            EXPECT_EQ(key, "die_to_show_lose_popup");
            EXPECT_EQ(fallback, 2);
            return c.remote;
        };
        LosePopupFlow fresh;
        for (int death = 1; death <= c.firstOfferAtDeath; ++death) {
            fresh.OnPlayerDie();
            canvas->GetComponent<PopupManager>()->StartSequence(fresh.CheckAndShowLosePopup());
            Frames(1);
            EXPECT_EQ(popup->IsOpen(), death == c.firstOfferAtDeath) << "death " << death;
        }
        EXPECT_EQ(reads, 1);
        // The open popup holds a wait that uses fresh, so it is answered and given time to finish
        // before fresh goes out of scope.
        popup->Retry();
        Seconds(0.5f);
    }
}

TEST_F(LosePopups, DeclineButtonGrowsInAfterTheOpeningWhileSkipIsThereFromTheStart) {
    Die();
    Die();
    Frames(1);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->gButton->activeSelf());
    EXPECT_EQ(NopeScale(), 0.0f);
    EXPECT_NEAR(popup->root->GetComponent<engine::RectTransform>()->anchorMin.x, 0.0f, 1e-6f);
    // With the frame above, about 1.12 s have passed at the next check, short of 0.25 + 1 = 1.25
    // s. The half second after it leaves some 0.37 s for the button to grow.
    Seconds(1.1f);  // opening 0.25 s + most of the 1 s delay
    EXPECT_EQ(NopeScale(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(NopeScale(), 1.0f, 1e-4f);
    EXPECT_EQ(popup->imgBG->color.r, 0.5f) << "an organic player keeps the authored backdrop";
}

TEST_F(LosePopups, NonOrganicPlayerGetsABlackBackdrop) {
    // The hook has to be in place before Show, which picks the backdrop.
    EndPopupHooks::isNonOrganicUser = [] { return true; };
    manager->Show<LosePopup>();
    EXPECT_EQ(popup->imgBG->color, engine::Color(0, 0, 0, 1));
}

TEST_F(LosePopups, SkipNeedsAnEarnedRewardThenCarriesThePlayerOnAfterTheRespawn) {
    Die();
    engine::SequenceHandle wait = Die();
    Frames(1);

    // No video: the player is told, the offer stays open and the respawn keeps waiting.
    popup->Skip();
    Frames(2);
    EXPECT_EQ(toast->text, "VIDEO ADS NOT AVAILABLE");
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->isSkip.has_value());
    EXPECT_TRUE(Running(wait));

    // With this setting the reward is granted without a video, so Skip has its answer before it
    // returns.
    engine::Settings::Override("test_reward", "true");
    engine::LogCapture log;
    popup->Skip();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info,
                              "Reward granted without a video: LosePopupSkip (CourseWorld_cp3)"))
        << "placement and the level's detail";
    EXPECT_EQ(popup->isSkip, std::optional<bool>(true));
    EXPECT_FALSE(popup->IsOpen());
    popup->Retry();
    EXPECT_EQ(popup->isSkip, std::optional<bool>(true)) << "the first answer stands";
    Frames(2);
    EXPECT_FALSE(Running(wait));
    // -1 marks a skip still owed: the wait is over, but the player is carried on when the respawn
    // has ended, in OnRecoverComplete.
    EXPECT_EQ(flow.dieCount, -1);

    EXPECT_TRUE(flow.OnRecoverComplete());
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(flow.dieCount, 0);
    EXPECT_FALSE(flow.OnRecoverComplete()) << "one skip per answer";
    EXPECT_EQ(skips, 1);
}

TEST_F(LosePopups, WithoutALosePopupTheRespawnGoesOnAndTheCountRestarts) {
    // The second death reaches the threshold with no popup to show; the wait has to end by itself
    // or the respawn would hang.
    manager->popups.clear();
    Die();
    engine::SequenceHandle second = Die();
    Frames(1);
    EXPECT_FALSE(Running(second));
    EXPECT_EQ(flow.dieCount, 0);
}

TEST_F(LosePopups, APopupDestroyedBeforeAnAnswerCountsAsADecline) {
    Die();
    engine::SequenceHandle wait = Die();
    Frames(1);
    // No answer can come from a destroyed popup, so the wait has to notice that it is gone. The
    // count ends at 0 and not -1, so no skip is owed.
    engine::Destroy(&popup->gameObject());
    Frames(2);
    EXPECT_FALSE(Running(wait));
    EXPECT_EQ(flow.dieCount, 0);
    EXPECT_FALSE(flow.OnRecoverComplete());
}
