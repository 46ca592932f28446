// The player's controller: camera-relative steering, jumping, the run's events, the lose-popup
// wait and the skin change.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "game/parkour/control/JumpButton.h"
#include "tests/game/parkour/control/ControllerFixture.h"

using namespace engine;
using hopscape_test::StandInLosePopup;

namespace {

// Adds a bare camera and the lose-popup wait to the shared fixture of the same name, which it
// hides inside this namespace.
class ControllerTest : public hopscape_test::ControllerTest {
protected:
    // Steering needs just a transform, so the object gets no camera component.
    static GameObject* CameraAt(float pitch, float yaw) {
        auto* cam = GameObject::Create("Camera");
        cam->GetTransform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
        return cam;
    }
    // Runs the motor's lose-popup wait on the player; its handle.
    static SequenceHandle RunLosePopupWait(PlayerController* player) {
        // The sequence runs on the player from the moment it starts. The handle is for watching
        // it, and a test may drop it.
        return player->StartSequence(player->CheckAndShowLosePopup());
    }
};

TEST_F(ControllerTest, ForwardOnTheStickWalksWhereTheCameraLooksWhateverItsPitch) {
    Floor();
    auto* player = Player();
    struct Case {
        float pitch, yaw;
    };
    for (Case c : {Case{0, 0}, Case{20, 90}, Case{60, -135}, Case{-30, 200}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
        player->cameraTransform = CameraAt(c.pitch, c.yaw);
        PushStick(0, 1);
        Frames(1);
        // Forward on the ground at a given yaw is (sin, cos) in x and z: yaw 90 gives (1, 0). Both
        // are compared at full size, so a pitch of 60 must not shorten the move to cos 60 = 0.5.
        float rad = c.yaw * Mathf::Deg2Rad;
        Vector2 move = player->Motor()->input.moveHoriz;
        EXPECT_NEAR(move.x, std::sin(rad), 1e-4f);
        EXPECT_NEAR(move.y, std::cos(rad), 1e-4f);
        // Climbing takes the stick's own forward push, whichever way the camera looks.
        EXPECT_FLOAT_EQ(player->Motor()->input.climb, 1);
    }
}

TEST_F(ControllerTest, ADiagonalPushStaysWithinUnitLengthAndFollowsTheCamerasRight) {
    Floor();
    auto* player = Player();
    player->cameraTransform = CameraAt(45, 90);  // looking along +x: right is -z
    PushStick(0.7071f, 0.7071f);
    Frames(1);
    Vector2 move = player->Motor()->input.moveHoriz;
    EXPECT_LE(move.Magnitude(), 1.0f + 1e-4f);
    // At yaw 90 forward is (1, 0) and right is (0, -1). With 0.7071 of each the move is (0.7071,
    // -0.7071), whose length is 1.
    EXPECT_NEAR(move.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(move.y, -0.7071f, 1e-3f);
    Frames(30);
    EXPECT_GT(Feet(player->Motor()).x, 0.5f) << "the character walks off toward the camera's forward-right";
}

TEST_F(ControllerTest, AnOpenPopupStopsThePlayerButALockedMotorKeepsItsInput) {
    Floor();
    auto* player = Player();
    player->cameraTransform = CameraAt(0, 0);
    bool popupOpen = false;
    // Asked anew while frames run, so changing the local opens or closes the popup for the
    // controller.
    PopupState::anyOpen = [&] { return popupOpen; };
    PushStick(0, 1);
    Frames(1);

    popupOpen = true;
    Frames(1);
    EXPECT_FLOAT_EQ(player->Motor()->input.moveHoriz.SqrMagnitude(), 0);
    EXPECT_FLOAT_EQ(player->Motor()->input.climb, 0);

    popupOpen = false;
    Frames(1);
    // The stick was pushed once and never released, so the input returns by itself when the popup
    // closes.
    EXPECT_FLOAT_EQ(player->Motor()->input.moveHoriz.y, 1);

    // With the lock on, the controller must not write to the input at all, not even to clear it
    // for the popup. The last value of 1 therefore stays.
    player->Motor()->AddInputLock(CharacterMotor::LOCK_TELEPORT);
    popupOpen = true;
    Frames(1);
    EXPECT_FLOAT_EQ(player->Motor()->input.moveHoriz.y, 1) << "locked input is left alone";
}

TEST_F(ControllerTest, JumpFollowsTheLevelsPermissionFromBothTheKeyAndTheButton) {
    Floor();
    auto* driver = Driver();
    auto* player = Player();
    auto* button = GameObject::Create("Jump")->AddComponent<JumpButton>();
    button->onJump = [player] { player->Jump(); };

    driver->canJump = false;
    InputEvent press;
    press.type = InputEventType::VirtualButton;
    press.key = std::string(JUMP_BUTTON);
    press.value = 1;
    // This goes through the input system, while OnPointerDown below calls Jump directly. Both ways
    // have to respect the driver's answer.
    Input::Inject(press);
    Frames(1);
    PointerEventData data;
    button->OnPointerDown(data);
    // Some frames pass so that a jump wrongly accepted and carried out late would still be caught.
    Frames(5);
    EXPECT_FALSE(player->Motor()->IsJumping()) << "no jumping in this level";

    driver->canJump = true;
    button->OnPointerDown(data);  // on touch, before any release
    Frames(1);
    EXPECT_TRUE(player->Motor()->IsJumping());
}

TEST_F(ControllerTest, DeathIsLoggedReportedAndTheControlsGoDimUntilRecovery) {
    Floor();
    auto* driver = Driver();
    auto* hud = Hud();
    auto* player = Player();
    std::vector<std::pair<std::string, Analytics::EventParameters>> events;
    Analytics::logEvent = [&](const std::string& name, const Analytics::EventParameters& p) {
        events.emplace_back(name, p);
    };
    // The capture has to exist before the death, or it would miss the log line.
    LogCapture log;

    player->OnDie("DeadZone-Lava", true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "die");
    // No checkpoint has been reached yet, so `cp` is "na". The comparison covers the order of the
    // parameters too, which the index 2 below relies on.
    Analytics::EventParameters expected{{"why", "DeadZone-Lava"}, {"scene", "Level_3"}, {"cp", "na"}};
    EXPECT_EQ(events[0].second, expected);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Player died: DeadZone-Lava"));
    EXPECT_EQ(driver->deaths, 1);
    EXPECT_EQ(player->dieCount, 1);

    auto* cp = Checkpoint(4, {0, 0, 3});
    Frames(1);
    player->Motor()->GoToCheckpoint(*cp);
    // Two seconds for the move to the checkpoint to play out before the next death.
    Frames(120);
    player->OnDie("FallTooFar", true);
    EXPECT_EQ(events.back().second[2], (std::pair<std::string, engine::Value>{"cp", "4"}));

    player->OnRecoverComplete();
    // One false for each of the two deaths, then true from the recovery.
    EXPECT_EQ(hud->controlUI, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(driver->skips, 0);
}

TEST_F(ControllerTest, CheckpointsAndTheGoalGoToTheDriver) {
    Floor();
    auto* driver = Driver();
    // This one lies at the player's starting point and is reached without walking; the next is 6 m
    // ahead.
    Checkpoint(0, {0, 0, 0});
    Checkpoint(1, {0, 0, 6});
    auto* player = Player({0, 0, 0});
    PushStick(0, 1);
    Frames(90);
    // At least two and not exactly two, since a checkpoint may be handed over more than once; the
    // first and the last entry are what count.
    ASSERT_GE(driver->checkpoints.size(), 2u);
    EXPECT_EQ(driver->checkpoints.front(), 0);
    EXPECT_EQ(driver->checkpoints.back(), 1);
    player->OnReachGoal();
    EXPECT_EQ(driver->finished, (std::vector<bool>{false}));
}

TEST_F(ControllerTest, WithTheDefaultThresholdTheLosePopupComesAtEverySecondDeath) {
    Floor();
    Driver();
    auto* player = Player();
    int shown = 0;
    StandInLosePopup* popup = nullptr;
    ControllerServices::showLosePopup = [&]() -> ILosePopup* {
        ++shown;
        popup = GameObject::Create("Lose")->AddComponent<StandInLosePopup>();
        return popup;
    };

    player->OnDie("FallTooFar", true);
    // Finished without a frame in between, so a death below the threshold causes no delay.
    EXPECT_EQ(RunLosePopupWait(player).Status(), SequenceStatus::Finished) << "first death: straight back";
    EXPECT_EQ(shown, 0);

    player->OnDie("FallTooFar", true);
    SequenceHandle wait = RunLosePopupWait(player);
    Frames(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(wait.Status(), SequenceStatus::Running) << "held until the player decides";
    // false means a retry, which ends the wait and sets the count back to 0.
    popup->decision = false;
    Frames(1);
    EXPECT_EQ(wait.Status(), SequenceStatus::Finished);
    EXPECT_EQ(player->dieCount, 0);

    player->OnDie("FallTooFar", true);
    // The count is 1 again here, below the threshold of 2, so no second popup appears.
    RunLosePopupWait(player);
    EXPECT_EQ(shown, 1) << "the count restarted after the decision";
}

TEST_F(ControllerTest, SkippingRespawnsFirstAndMovesOnOnlyAfterRecovery) {
    Floor();
    auto* driver = Driver();
    auto* player = Player();
    StandInLosePopup* popup = nullptr;
    ControllerServices::showLosePopup = [&]() -> ILosePopup* {
        popup = GameObject::Create("Lose")->AddComponent<StandInLosePopup>();
        return popup;
    };
    // Starting at 1 makes the single death below the second one, which brings up the popup.
    player->dieCount = 1;
    player->OnDie("FallTooFar", true);
    RunLosePopupWait(player);
    Frames(1);
    popup->decision = true;
    Frames(1);
    // -1 marks a skip that has been chosen but not carried out. OnRecoverComplete looks for it,
    // tells the driver to skip and puts the count back to 0, so a second recovery skips nothing.
    EXPECT_EQ(player->dieCount, -1);
    EXPECT_EQ(driver->skips, 0) << "nothing skipped before the recovery";
    player->OnRecoverComplete();
    EXPECT_EQ(driver->skips, 1);
    EXPECT_EQ(player->dieCount, 0);
    player->OnRecoverComplete();
    EXPECT_EQ(driver->skips, 1);
}

TEST_F(ControllerTest, ALosePopupGoneBeforeADecisionEndsTheWaitAsARetry) {
    Floor();
    auto* player = Player();
    StandInLosePopup* popup = nullptr;
    ControllerServices::showLosePopup = [&]() -> ILosePopup* {
        popup = GameObject::Create("Lose")->AddComponent<StandInLosePopup>();
        return popup;
    };
    // The count is set straight to the threshold, so the wait opens the popup without any death
    // being reported.
    player->dieCount = 2;
    SequenceHandle wait = RunLosePopupWait(player);
    Frames(1);
    // Destroy takes effect later than the call, so the wait gets two frames to notice that the
    // popup is gone. The count of 0 shows that it ended as a retry and not as a skip.
    Destroy(&popup->GetGameObject());
    Frames(2);
    EXPECT_EQ(wait.Status(), SequenceStatus::Finished);
    EXPECT_EQ(player->dieCount, 0);
}

TEST_F(ControllerTest, TheRemoteThresholdIsReadOnceAndOneOrLessOffersAtEveryDeath) {
    struct Case {
        int64_t remote;
        int firstOfferAtDeath;
    };
    Floor();
    auto* player = Player();
    int shown = 0;
    for (const Case c : {Case{4, 4}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.remote);
        // The threshold is kept after its first reading. Resetting the services makes the
        // controller read it again, without which the first row's 4 would hold for the others.
        ControllerServices::Reset();
        ControllerServices::showLosePopup = [&]() -> ILosePopup* {
            ++shown;
            auto* popup = GameObject::Create("Lose")->AddComponent<StandInLosePopup>();
            // Decided from the start, so the wait can end within the two frames below and the next
            // death begins afresh.
            popup->decision = false;
            return popup;
        };
        int reads = 0;
        RemoteValues::getLong = [&](const std::string& key, int64_t fallback) -> int64_t {
            ++reads;
            EXPECT_EQ(key, "die_to_show_lose_popup");
            EXPECT_EQ(fallback, 2);
            return c.remote;
        };
        shown = 0;
        player->dieCount = 0;
        for (int death = 1; death <= c.firstOfferAtDeath; ++death) {
            player->OnDie("FallTooFar", true);
            RunLosePopupWait(player);
            Frames(2);
            // With a threshold of 4 the first three deaths show nothing and the fourth shows one
            // popup. 1 and 0 both offer at the first death.
            EXPECT_EQ(shown, death == c.firstOfferAtDeath ? 1 : 0) << "death " << death;
        }
        // In the first row four deaths share a single reading.
        EXPECT_EQ(reads, 1);
    }
}

TEST_F(ControllerTest, ChangingSkinInAScaleLevelResetsTheSizeBeforeTheNewModel) {
    Floor();
    auto* driver = Driver();
    driver->scaleLevel = true;
    auto* player = Player();
    ASSERT_FLOAT_EQ(player->Motor()->TrySetScale(2), 2);
    GameObject* oldModel = &player->skin->GetGameObject();

    // The delay of half a second is 30 frames: after 20 the old model must still be there, after
    // 50 the new one is in place.
    player->ChangeSkinWithFx(0.5f);
    EXPECT_FLOAT_EQ(player->Motor()->Scale(), 1) << "reset at once";
    EXPECT_EQ(driver->resets, 1);
    Frames(20);
    EXPECT_EQ(player->built, 1) << "the old model stays through the delay";
    Frames(30);
    ASSERT_EQ(player->built, 2);
    // Noted by CreateCharacter before it made the model, so this proves that the size was reset
    // first.
    EXPECT_FLOAT_EQ(player->scaleWhenBuilt.back(), 1);
    EXPECT_NE(&player->skin->GetGameObject(), oldModel);
    EXPECT_EQ(player->GetTransform().ChildCount(), 1) << "the old model is gone";
    PushStick(0, 1);
    Frames(20);
    // Walking shows that the player still works after the change, not just that a new model was
    // made.
    EXPECT_GT(Feet(player->Motor()).z, 0.5f) << "the motor drives the new model";
}

}  // namespace
