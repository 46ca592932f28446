#pragma once
// A player character driven by the real PlayerController, with stand-ins for the level driver,
// the HUD and the lose popup. The model is a bare figure with the character's animator, so no
// skin content is needed.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/Input.h"
#include "game/parkour/control/ControllerServices.h"
#include "game/parkour/control/ILevelDriver.h"
#include "game/parkour/control/ILosePopup.h"
#include "game/parkour/control/IPlayerHud.h"
#include "game/parkour/control/PlayerController.h"
#include "game/services/Analytics.h"
#include "game/services/PopupState.h"
#include "game/services/RemoteValues.h"
#include "game/services/RewardedVideo.h"
#include "game/skins/CharacterSkin.h"
#include "tests/game/parkour/motor/MotorFixture.h"

namespace hopscape_test {

// Replaces the step that creates the character, so a test can count the builds and see the state
// of the motor at each.
class BareFigurePlayer : public PlayerController {
public:
    int built = 0;
    std::vector<float> scaleWhenBuilt;  // the motor's scale at each build

protected:
    CharacterSkin* CreateCharacter() override {
        ++built;
        // The scale is noted before the model exists, which shows whether a size reset came first.
        // Without a motor nothing is noted, so this list can be shorter than `built`.
        if (CharacterMotor* m = Motor()) scaleWhenBuilt.push_back(m->Scale());
        auto* model = engine::GameObject::Create("Model" + std::to_string(built), &GetTransform());
        auto* anim = model->AddComponent<engine::Animator>();
        anim->SetController(engine::AnimatorController::LoadContent("animators/Character.json", nullptr));
        return model->AddComponent<CharacterSkin>();
    }
};

// canJump and scaleLevel are answers a test may change at any time; the other fields collect calls
// in the order they arrive.
class StandInDriver : public engine::Component, public ILevelDriver {
public:
    bool canJump = true;
    bool scaleLevel = false;
    std::vector<int> checkpoints;  // index of each checkpoint handed over
    int deaths = 0, skips = 0, resets = 0;
    std::vector<bool> finished;
    bool CanRevive() const override { return true; }
    void OnPlayerReset() override { ++resets; }
    bool CanJump() const override { return canJump; }
    bool IsScaleLevel() const override { return scaleLevel; }
    std::string SceneName() const override { return "Level_3"; }
    void OnReachCheckpoint(ICheckpoint& cp) override { checkpoints.push_back(cp.Index()); }
    void OnPlayerDie() override { ++deaths; }
    void SkipCheckpoint() override { ++skips; }
    void OnFinished(bool flag) override { finished.push_back(flag); }
};

class StandInHud : public engine::Component, public IPlayerHud {
public:
    std::vector<bool> controlUI;
    // With no joystick from the HUD, steering comes from the events PushStick injects.
    engine::Joystick* GetJoystick() override { return nullptr; }
    void SetControlUI(bool enabled) override { controlUI.push_back(enabled); }
};

class StandInLosePopup : public engine::Component, public ILosePopup {
public:
    // Empty means undecided, false a retry and true a skip.
    std::optional<bool> decision;
    std::optional<bool> IsSkip() const override { return decision; }
};

class ControllerTest : public MotorTest {
protected:
    static void ResetServices() {
        ControllerServices::Reset();
        Analytics::Reset();
        PopupState::Reset();
        RemoteValues::Reset();
        RewardedVideo::Reset();
    }
    void SetUp() override {
        MotorTest::SetUp();
        engine::Input::Reset();
        ResetServices();
    }
    void TearDown() override {
        // The services hold callbacks that capture locals of the test, so they are dropped before
        // the next test runs.
        ResetServices();
        engine::Input::Reset();
        MotorTest::TearDown();
    }

    // A player standing on the floor at `feet`, settled.
    BareFigurePlayer* Player(const engine::Vector3& feet = {}) {
        auto* go = engine::GameObject::Create("Player");
        go->SetTag("Player");
        go->SetLayer(CHARACTER_LAYER);
        go->GetTransform().SetPosition(feet);
        go->AddComponent<engine::CharacterController>()->center = engine::Vector3(0, 1, 0);
        go->AddComponent<MovingPlatformSupport>()->platformMask = 1 << PLATFORM_LAYER;
        go->AddComponent<CharacterMotor>()->groundLayers = (1 << GROUND_LAYER) | (1 << PLATFORM_LAYER);
        // The controller is added last, when the capsule, the platform support and the motor are
        // already on the object.
        auto* player = go->AddComponent<BareFigurePlayer>();
        // A few frames let the character come to rest, so a test does not begin in mid-air.
        Frames(5);
        return player;
    }
    static StandInDriver* Driver() {
        return engine::GameObject::Create("Driver")->AddComponent<StandInDriver>();
    }
    static StandInHud* Hud() { return engine::GameObject::Create("Hud")->AddComponent<StandInHud>(); }
    // Takes effect when the next frame reads the input. The stick then stays where it was pushed,
    // so one call is enough for a long walk.
    static void PushStick(float x, float y) {
        engine::InputEvent e;
        e.type = engine::InputEventType::VirtualStick;
        e.x = x;
        e.y = y;
        engine::Input::Inject(e);
    }
};

}  // namespace hopscape_test
