// The in-game HUD: progress, countdowns, the size slider, the control layer, the camera-reset
// hint, the skip offer, the tutorial hint and the debug hide command. The HUD is put together in
// code; the level-facing cases run a real level driver around a real player.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/control/JumpButton.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/parkour/level/TutorialUI.h"
#include "game/ui/hud/HudTypes.h"
#include "game/ui/hud/InGameUI.h"
#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/UIManager.h"
#include "support/TempDir.h"
#include "tests/game/parkour/control/ControllerFixture.h"

using namespace engine;

namespace {

// Puts a HUD together from bare parts and drives it in two ways. MakeHud alone serves the tests
// that call the HUD directly; Level adds a scene, a floor, a player and a GameManager, which finds
// the HUD and calls it as in a real level. SetUp writes the hint templates to a temporary content
// folder first, because MakeHud loads them by name. WARNING is the colour given to both countdown
// labels as authored, so the tests can tell it from the white the HUD sets itself.
const Color WARNING(0.9f, 0.1f, 0.1f, 1);

// hud, level and player point at what MakeHud and Level made last. The scene owns those objects,
// so the pointers are good until the object is destroyed or another scene loads.
class InGameUITest : public hopscape_test::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        TweenManager::I().Reset();
        // The registry is emptied and filled again before any template loads, since a template's
        // component names are looked up in it.
        ComponentRegistry::I().Clear();
        RegisterEngineTypes();
        RegisterItemTypes();
        RegisterHudTypes();
        // The library reads from the temporary folder, so content resolves to the files written
        // below and not to the game's own.
        library = std::make_shared<ContentLibrary>(dir.Path());
        ContentLibrary::SetDefault(library);
        Write("templates/Hint.json",
              R"({"name": "Hint", "components": [
                    {"type": "RectTransform"},
                    {"type": "Animator", "fields": {"controllerPath": "animators/TutorialUI.json"}},
                    {"type": "TutorialUI", "fields": {"anim": {"path": "Hint", "component": "Animator"}}}]})");
        Write("templates/CamHint.json", R"({"name": "CamHint", "components": [{"type": "RectTransform"}]})");
        // The count is stored outside the HUD and the camera-reset test leaves it at 2, which
        // would keep the hint away in a later test.
        SettingData::SetResetCamClickedNumber(0);
        // Refuses rewards by default; the skip test switches this to true for its second press.
        Settings::Override("test_reward", "false");
        ref = std::make_shared<RefData>();
        SkinInfo character;
        character.avatar = "Char0";
        ref->characterInfos = {character};
        ref->petInfos = {SkinInfo()};
        ref->Init();
        // Both the cached profile and the saved one have to go, or progress from another test
        // could come back.
        UserData::ResetCache();
        UserData::Delete();
        GameManager::startRunners = nullptr;
    }
    void TearDown() override {
        Settings::ClearOverrides();
        UserData::ResetCache();
        TweenManager::I().Reset();
        ContentLibrary::SetDefault(nullptr);
        ControllerTest::TearDown();
    }

    // The folder part is everything before the last slash: "templates/Hint.json" needs "templates"
    // to exist before the file can be written.
    void Write(const std::string& relative, const std::string& text) {
        std::string path = dir.File(relative);
        AtomicFile::CreateDirectories(path.substr(0, path.rfind('/')));
        AtomicFile::Write(path, text);
    }
    // Passing active as false gives a part that the layout keeps hidden, so a test that finds it
    // active knows the HUD showed it.
    static GameObject* Child(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* go = GameObject::Create(name, &parent->GetTransform());
        RectTransform::Ensure(*go);
        go->SetActive(active);
        return go;
    }

    // The HUD as a level's interface template lays it out, without the looks.
    // `arrange` runs before the HUD's first frame (when it reads the controls' places).
    InGameUI* MakeHud(const std::function<void(InGameUI&)>& arrange = nullptr) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::Ensure(*canvas);
        GameObject* go = Child("InGameUI", canvas);
        hud = go->AddComponent<InGameUI>();
        hud->rootCanvas = canvas->GetComponent<Canvas>();
        GameObject* controls = Child("ControlUI", go);
        hud->controlUI = controls->AddComponent<CanvasGroup>();
        hud->joystick = Child("Joystick", controls)->AddComponent<Joystick>();
        hud->jumpButton = Child("Jump", controls)->AddComponent<JumpButton>();
        hud->resetCamButton = Child("ResetCam", controls, false)->AddComponent<Button>();
        hud->skipButton = Child("Skip", controls)->AddComponent<Button>();
        hud->scaleUI = Child("Scale", controls, false)->AddComponent<Slider>();
        hud->progressBar = Child("ProgressBar", go);
        hud->progressBarSlider = Child("Fill", hud->progressBar.get())->AddComponent<Image>();
        hud->progressText = Child("Text", hud->progressBar.get())->AddComponent<Text>();
        hud->lavaText = Child("Lava", go, false)->AddComponent<Text>();
        hud->countdownLavaText = Child("Countdown", &hud->lavaText->GetGameObject())->AddComponent<Text>();
        // Set before the HUD's first frame, since the HUD has to learn its warning colour from the
        // label before it paints the label white.
        hud->countdownLavaText->color = WARNING;
        hud->correctColorBlockImage = Child("Swatch", go, false)->AddComponent<Image>();
        hud->countdownColorBlockText =
            Child("Countdown", &hud->correctColorBlockImage->GetGameObject())->AddComponent<Text>();
        hud->countdownColorBlockText->color = WARNING;
        hud->correctColorSymbolImage =
            Child("Symbol", &hud->correctColorBlockImage->GetGameObject(), false)->AddComponent<Image>();
        // These names match the files SetUp wrote, so the templates must be on disk by now.
        hud->tutorialTemplate = TemplateRef::Load("Hint");
        hud->resetCamTutTemplate = TemplateRef::Load("CamHint");
        hud->mainUIs = {hud->progressBar};
        if (arrange) arrange(*hud);
        Frames(1);
        return hud;
    }

    static void OpenScene(const std::string& name) {
        auto empty = [](Scene&, std::string&) { return true; };
        SceneManager::SetBuildList({{name, empty}});
        // A fatal gtest assertion needs a function returning void, which is why this is split from
        // Level. On failure it leaves OpenScene alone, and Level carries on.
        ASSERT_TRUE(SceneManager::LoadScene(name));
    }
    // A started level of `count` checkpoints 10 m apart along +z, with the HUD and a player.
    GameManager* Level(GameType type, int count, const std::function<void()>& before = nullptr) {
        // The order matters: the scene is opened first so that what follows is created in it, and
        // the HUD is complete before the GameManager that looks for it.
        OpenScene("Level_7");
        Floor();
        player = Player();
        // Runs after the player exists but before the HUD and the GameManager, so a camera,
        // ceiling or UI manager made here is in place when they start.
        if (before) before();
        MakeHud();
        level = GameObject::Create("GameManager")->AddComponent<GameManager>();
        level->gameType = type;
        for (int i = 0; i < count; ++i) {
            auto* cp = GameObject::Create("Checkpoint" + std::to_string(i))->AddComponent<::Checkpoint>();
            // Checkpoint 1 therefore stands at z = 10, where the skip test expects the player to
            // land.
            cp->GetTransform().SetPosition({0, 0, 10.0f * i});
            level->checkpoints.emplace_back(cp);
        }
        // The checkpoints are filled in before these frames, in which the driver starts and writes
        // its first progress to the HUD.
        Frames(2);
        return level;
    }
    static bool Active(Component* c) { return c->GetGameObject().ActiveSelf(); }
    // Exact comparison is enough because the colours are assigned as they are and not blended.
    static bool SameColor(const Color& a, const Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    hopscape_test::TempDir dir{"hopscape-hud"};
    std::shared_ptr<ContentLibrary> library;
    std::shared_ptr<RefData> ref;
    InGameUI* hud = nullptr;
    GameManager* level = nullptr;
    hopscape_test::BareFigurePlayer* player = nullptr;
};

// ---- progress ------------------------------------------------------------------------------

TEST_F(InGameUITest, ProgressShowsPassedOverTotalAndFillsTheBar) {
    MakeHud();
    struct Case {
        int current, total;
        const char* text;
        float fill;
    };
    // A total of 2 is the smallest that still shows the bar. The texts keep the raw numbers while
    // the fill is their quotient, as in 3 / 80 = 0.0375.
    const Case cases[] = {
        {0, 10, "0/10", 0}, {3, 80, "3/80", 3.0f / 80}, {10, 10, "10/10", 1}, {0, 2, "0/2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hud->SetProgress(c.current, c.total);
        EXPECT_EQ(hud->progressText->text, c.text);
        EXPECT_FLOAT_EQ(hud->progressBarSlider->fillAmount, c.fill);
        EXPECT_TRUE(hud->progressBar->ActiveSelf());
        EXPECT_TRUE(Active(hud->skipButton.get()));
    }
}

TEST_F(InGameUITest, FewerThanTwoCheckpointsHideTheBarAndTheSkip) {
    for (int total : {0, 1}) {
        SCOPED_TRACE(total);
        // A new HUD for each total, so that the second case can't pass on parts the first one hid.
        MakeHud();
        // A marker text: finding it again shows that SetProgress left the label alone instead of
        // writing "0/0" or "0/1".
        hud->progressText->text = "untouched";
        hud->SetProgress(0, total);
        EXPECT_FALSE(hud->progressBar->ActiveSelf());
        EXPECT_FALSE(Active(hud->skipButton.get()));
        EXPECT_EQ(hud->progressText->text, "untouched");
        Destroy(&hud->rootCanvas->GetGameObject());
        // Lets the destruction finish before the next HUD is made.
        Frames(1);
    }
}

TEST_F(InGameUITest, TheLevelDriverFindsTheHudAndShowsItsStartAndFinish) {
    // The test makes no SetProgress call of its own, so "0/10" shows that the driver found the
    // HUD.
    Level(GameType::Basic, 10);
    EXPECT_EQ(hud->progressText->text, "0/10");
    EXPECT_FLOAT_EQ(hud->progressBarSlider->fillAmount, 0);
    EXPECT_TRUE(Active(hud->jumpButton.get()));

    // No checkpoint was passed on the way, yet a win shows the full total.
    level->OnFinished(true);
    EXPECT_EQ(hud->progressText->text, "10/10");
    EXPECT_FLOAT_EQ(hud->progressBarSlider->fillAmount, 1);
}

TEST_F(InGameUITest, JumpButtonShowsOnlyWhereJumpingIsAllowed) {
    Level(GameType::NoJump, 3);
    EXPECT_FALSE(Active(hud->jumpButton.get()));
}

// ---- lava countdown ------------------------------------------------------------------------

TEST_F(InGameUITest, ShortLavaDelayCountsDownAllInTheWarningColourThenHides) {
    MakeHud();
    hud->SetLavaWarning(3);
    EXPECT_TRUE(Active(hud->lavaText.get()));
    for (const char* shown : {"3", "2", "1"}) {
        SCOPED_TRACE(shown);
        // Sampling in the middle of a second keeps clear of the frame where the number changes.
        // Three rounds of 60 frames make the 3 s, and the two frames after them give room for the
        // hiding.
        Frames(30);  // half-way through the second
        EXPECT_EQ(hud->countdownLavaText->text, shown);
        // A delay of 3 starts below the limit of 6, so there is no white phase.
        EXPECT_TRUE(SameColor(hud->countdownLavaText->color, WARNING));
        Frames(30);
    }
    Frames(2);
    EXPECT_FALSE(Active(hud->lavaText.get()));
}

TEST_F(InGameUITest, LongLavaDelayTurnsToTheWarningColourForTheLastFiveSeconds) {
    MakeHud();
    hud->SetLavaWarning(10);
    for (int left = 10; left >= 1; --left) {
        SCOPED_TRACE(left);
        Frames(30);
        EXPECT_EQ(hud->countdownLavaText->text, std::to_string(left));
        // The colour changes between 6 and 5: the numbers 10 to 6 are white and 5 to 1 carry the
        // warning colour.
        EXPECT_TRUE(SameColor(hud->countdownLavaText->color, left < 6 ? WARNING : Color::White()));
        Frames(30);
    }
    Frames(2);
    EXPECT_FALSE(Active(hud->lavaText.get()));
}

// ---- colour countdown ----------------------------------------------------------------------

TEST_F(InGameUITest, ColourCountdownShowsTenthsTurnsRedAtThreeAndHidesAtTheEnd) {
    MakeHud();
    const Color blue(0.1f, 0.3f, 1, 1);
    hud->SetCorrectColor(blue, 10);
    EXPECT_TRUE(Active(hud->correctColorBlockImage.get()));
    EXPECT_TRUE(SameColor(hud->correctColorBlockImage->color, blue));
    // Read before a frame has passed: the label is filled by the call itself and doesn't show an
    // old number for a frame.
    EXPECT_EQ(hud->countdownColorBlockText->text, "10.0s");
    EXPECT_TRUE(SameColor(hud->countdownColorBlockText->color, Color::White()));

    Frames(6 * 60);  // 4.0 s left
    EXPECT_EQ(hud->countdownColorBlockText->text, "4.0s");
    EXPECT_TRUE(SameColor(hud->countdownColorBlockText->color, Color::White()));
    // 66 frames are 1.1 s, so 7.1 of the 10 s are gone and the rest has just fallen below 3.
    Frames(66);  // 2.9 s left
    EXPECT_EQ(hud->countdownColorBlockText->text, "2.9s");
    EXPECT_TRUE(SameColor(hud->countdownColorBlockText->color, WARNING));
    EXPECT_TRUE(Active(hud->correctColorBlockImage.get()));

    // Three more seconds make 10.1 s, just past the end.
    Frames(3 * 60);
    EXPECT_FALSE(Active(hud->correctColorBlockImage.get()));
}

TEST_F(InGameUITest, TheSwatchCarriesTheSafeCubesSymbolOrNone) {
    MakeHud();
    // The symbol is set before the colour, so this also shows that SetCorrectColor leaves the
    // symbol in place.
    hud->SetCorrectSymbol("symbols/Symbol3");
    hud->SetCorrectColor(Color(1, 0, 0, 1), 5);
    EXPECT_TRUE(Active(hud->correctColorSymbolImage.get()));
    EXPECT_EQ(hud->correctColorSymbolImage->sprite.name, "symbols/Symbol3");
    hud->SetCorrectSymbol("");
    EXPECT_FALSE(Active(hud->correctColorSymbolImage.get())) << "a board without symbols shows none";
}

TEST_F(InGameUITest, ANewColourCycleKeepsTheAuthoredWarningColour) {
    MakeHud();
    // Ten seconds keep the label white when the second cycle starts. If that cycle took its
    // warning colour from the label as it then stands, it would count down in white.
    hud->SetCorrectColor(Color(1, 0, 0, 1), 10);
    Frames(60);  // still white
    // Two seconds lie below the limit of three, so the warning colour is due at once.
    hud->SetCorrectColor(Color(0, 1, 0, 1), 2);
    Frames(2);
    EXPECT_TRUE(SameColor(hud->countdownColorBlockText->color, WARNING));
    // About 3 s into a 2 s cycle the swatch has to be gone. The first cycle would still have some
    // 6 s to run and would keep it up.
    Frames(3 * 60);
    // Only the second cycle ran on: the first one's countdown was replaced.
    EXPECT_FALSE(Active(hud->correctColorBlockImage.get()));
}

// ---- size slider ---------------------------------------------------------------------------

TEST_F(InGameUITest, SizeSliderStartsAtSizeOneAndSnapsBackToWhatTheMotorTook) {
    // A ceiling 3 m above the floor: the 2 m character cannot grow past about 1.4.
    Level(GameType::Scale, 2, [] { Box("Ceiling", {0, 3.5f, 0}, {6, 1, 6}); });
    CharacterMotor* motor = player->Motor();
    Slider* slider = hud->scaleUI.get();
    EXPECT_TRUE(Active(slider));
    // The slider spans the level's scale range from 0 to 1. With a range of 0.5 to 2, for example,
    // size 1 would sit at (1 - 0.5) / 1.5, a third of the way.
    const float one = (1 - level->minScale) / (level->maxScale - level->minScale);
    EXPECT_FLOAT_EQ(slider->value, one);

    slider->SetValue(1);  // asks for the largest size
    EXPECT_LT(motor->Scale(), 2);
    EXPECT_GT(motor->Scale(), 1);
    // The handle is moved back to the size actually reached, so it doesn't stay at 1 while the
    // character is held smaller.
    EXPECT_FLOAT_EQ(slider->value, (motor->Scale() - level->minScale) / (level->maxScale - level->minScale));

    slider->SetValue(0);  // shrinking always fits
    EXPECT_FLOAT_EQ(motor->Scale(), level->minScale);
    EXPECT_FLOAT_EQ(slider->value, 0);

    // A reset brings the slider back to size one from the far left, where the line before had put
    // it.
    level->OnPlayerReset();
    EXPECT_FLOAT_EQ(slider->value, one);
}

// ---- control layer -------------------------------------------------------------------------

TEST_F(InGameUITest, ControlLayerDimsAndRefusesTouchesWhileOff) {
    MakeHud();
    struct Case {
        float startAlpha;
        bool active;
        float alpha;
    };
    // Off dims a visible layer to a quarter and on restores it in full. A layer at 0 was hidden
    // for good and stays at 0 either way, although its touch flags still follow the call.
    const Case cases[] = {{1, false, 0.25f}, {0.25f, true, 1}, {0, false, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startAlpha << (c.active ? " on" : " off"));
        hud->controlUI->alpha = c.startAlpha;
        hud->SetControlUI(c.active);
        EXPECT_FLOAT_EQ(hud->controlUI->alpha, c.alpha);
        EXPECT_EQ(hud->controlUI->interactable, c.active);
        EXPECT_EQ(hud->controlUI->blocksRaycasts, c.active);
    }
}

TEST_F(InGameUITest, TheEndOfTheLevelOpensTheEndPopupAndHidesControlsForGood) {
    MakeHud();
    // The smallest popup that can open: a root that starts hidden, with the win and lose panels
    // under it, and an entry in the manager's list so that the HUD's request finds it.
    GameObject* popups = Child("Popups", &hud->rootCanvas->GetGameObject());
    auto* manager = popups->AddComponent<PopupManager>();
    GameObject* object = Child("EndGame", popups);
    object->AddComponent<Image>();
    GameObject* root = Child("Root", object, false);
    auto* popup = object->AddComponent<EndGamePopup>();
    popup->win = Child("Win", root);
    popup->lose = Child("Lose", root);
    manager->popups.push_back({popup, {}});

    // Besides opening the popup, this sets the control layer to alpha 0, the value that
    // SetControlUI does not lift.
    hud->ShowEndGame(false);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->win->ActiveSelf());
    EXPECT_TRUE(popup->lose->ActiveSelf());
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 0);
    EXPECT_FALSE(hud->progressBar->ActiveSelf());
    hud->SetControlUI(true);  // a recover animation ending later does not bring them back
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 0);
}

// ---- camera reset --------------------------------------------------------------------------

TEST_F(InGameUITest, ResetCamHintStaysUntilTheSecondPressAndNeverReturns) {
    // The camera is made through the before callback, so it exists when the HUD starts and
    // connects to its reset-button callback.
    Level(GameType::Basic, 2, [] { GameObject::Create("Main Camera")->AddComponent<CameraManager>(); });
    CameraManager* camera = CameraManager::I();
    ASSERT_NE(camera, nullptr);
    Button* button = hud->resetCamButton.get();
    EXPECT_FALSE(Active(button));

    // Calling the callback directly saves tilting the camera for real.
    camera->onResetButtonShown(true);  // as the camera reports a steep pitch
    EXPECT_TRUE(Active(button));
    ASSERT_TRUE(hud->resetCamTut);
    // As a child of the button, the hint moves with it and is hidden along with it.
    EXPECT_EQ(hud->resetCamTut->GetTransform().Parent(), &button->GetTransform());
    GameObject* hint = hud->resetCamTut.get();

    button->Press();
    EXPECT_TRUE(camera->IsResetting());
    EXPECT_EQ(SettingData::ResetCamClickedNumber(), 1);
    // Hiding and showing the button after one press must keep the existing hint: the count is 1,
    // still short of 2.
    camera->onResetButtonShown(false);
    camera->onResetButtonShown(true);
    EXPECT_EQ(hud->resetCamTut.get(), hint);  // the same hint, not a second one

    button->Press();
    // The hint is destroyed on the second press; a frame later its reference reads as empty.
    Frames(1);
    EXPECT_FALSE(hud->resetCamTut);
    // With two presses stored, showing the button again makes no new hint.
    camera->onResetButtonShown(true);
    EXPECT_FALSE(hud->resetCamTut);
    EXPECT_EQ(SettingData::ResetCamClickedNumber(), 2);

    // Another level later: the stored count keeps the hint away.
    Destroy(&hud->rootCanvas->GetGameObject());
    Frames(1);
    MakeHud();
    // This HUD has no level around it, so the button is shown by a direct call. The new HUD has no
    // memory of the presses; the stored 2 is what holds the hint back.
    hud->SetResetButton(true);
    EXPECT_FALSE(hud->resetCamTut);
}

// ---- skip ----------------------------------------------------------------------------------

TEST_F(InGameUITest, SkipMovesThePlayerOnlyWhenTheRewardIsEarned) {
    UIManager* ui = nullptr;
    // The lambda writes to the local ui by reference, which works because Level calls it before
    // returning.
    Level(GameType::Basic, 3, [&ui] {
        GameObject* go = GameObject::Create("UIManager");
        ui = go->AddComponent<UIManager>();
        ui->toastText = GameObject::Create("Toast", &go->GetTransform())->AddComponent<Text>();
    });
    // Taken after Level's frames, so it is the player's place once the level has started.
    const float startZ = player->GetTransform().Position().z;

    // SetUp's override refuses the reward, so this press has to end in the toast without moving
    // the player.
    hud->skipButton->Press();
    Frames(5);
    EXPECT_EQ(ui->toastText->text, UIManager::NO_VIDEO_TEXT);
    EXPECT_NEAR(player->GetTransform().Position().z, startZ, 0.01f);

    Settings::Override("test_reward", "true");
    hud->skipButton->Press();
    Frames(5);
    // The target is checkpoint 1 at z = 10, the next after the start. The tolerance leaves room
    // for the few frames of movement after the jump there.
    EXPECT_NEAR(player->GetTransform().Position().z, 10, 0.5f);
}

// ---- tutorial hint -------------------------------------------------------------------------

TEST_F(InGameUITest, TutorialHintIsMadeOnceOnTopAndGoesWhenOff) {
    MakeHud();
    // Seen through the interface that the tutorial zones use, so the calls below take the same way
    // in.
    ITutorialHud& zones = *hud;
    EXPECT_FALSE(zones.HasHint());

    zones.ShowHint(TutorialType::Jump);
    ASSERT_TRUE(hud->tutorialUI);
    TutorialUI* first = hud->tutorialUI.get();
    Transform& panel = first->GetTransform();
    EXPECT_EQ(panel.Parent(), &hud->GetTransform());
    // The last sibling is drawn last, which puts the panel above the rest of the HUD.
    EXPECT_EQ(panel.GetSiblingIndex(), hud->GetTransform().ChildCount() - 1);
    EXPECT_EQ(first->anim->CurrentStateName(0), "Jump");

    hud->SetTutorialUI(true, "Move");  // a second zone: the hint already there stays as it is
    EXPECT_EQ(hud->tutorialUI.get(), first);
    EXPECT_EQ(first->anim->CurrentStateName(0), "Jump");

    // The hint on show was for Jump, but it is hidden by a Move zone: the type passed here does
    // not have to match.
    zones.HideHint(TutorialType::Move);  // any zone takes it away
    Frames(1);
    EXPECT_FALSE(zones.HasHint());
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "hidden, kept for the next zone";
    // Five are the control layer, the progress bar, the lava text and the swatch from MakeHud,
    // plus the hidden panel. A destroyed panel would leave four.
    EXPECT_EQ(hud->GetTransform().ChildCount(), 5);  // the authored parts and the kept panel
    hud->SetTutorialUI(false, "Move");               // nothing left to remove
    EXPECT_FALSE(zones.HasHint());
}

TEST_F(InGameUITest, TheTutorialHintComesBackAsANewPanelWouldOnTopPlayingFromItsStart) {
    MakeHud();
    ITutorialHud& zones = *hud;
    zones.ShowHint(TutorialType::Jump);
    ASSERT_TRUE(hud->tutorialUI);
    TutorialUI* first = hud->tutorialUI.get();
    // Plays the animation for half a second, so that a restart can be told from a resume further
    // down.
    Frames(30);
    const float played = first->anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_GT(played, 0.0f);
    zones.HideHint(TutorialType::Jump);
    // The new child takes the last place, so the panel has to be moved back to the end when it is
    // shown again.
    GameObject::Create("Later", &hud->GetTransform());  // drawn above the hidden panel for now

    // Jump comes first because it was also the last state played: showing it must restart a state
    // that is already current. Move then covers the change to another one.
    for (TutorialType type : {TutorialType::Jump, TutorialType::Move}) {
        SCOPED_TRACE(TutorialAnimName(type));
        zones.ShowHint(type);
        ASSERT_EQ(hud->tutorialUI.get(), first) << "the same panel, not another copy";
        Transform& panel = first->GetTransform();
        EXPECT_TRUE(first->GetGameObject().ActiveSelf());
        EXPECT_EQ(panel.GetSiblingIndex(), hud->GetTransform().ChildCount() - 1) << "on top";
        EXPECT_EQ(first->anim->CurrentStateName(0), TutorialAnimName(type));
        // No frame runs between the showing and this reading, so a restarted state is still close
        // to 0, below the time noted before.
        EXPECT_LT(first->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, played)
            << "from the start, not where it was hidden";
        zones.HideHint(type);
    }
}

// ---- debug hide command --------------------------------------------------------------------

TEST_F(InGameUITest, HideCommandTogglesEverythingOrTheControlsOnly) {
    MakeHud();
    hud->ShowHideUI(0);
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 0);
    // MakeHud gave the joystick no group of its own, so one found here comes from the command. The
    // joystick is faded separately from the control layer around it.
    CanvasGroup* stick = hud->joystick->GetGameObject().GetComponent<CanvasGroup>();
    ASSERT_NE(stick, nullptr);  // added for the command
    EXPECT_FLOAT_EQ(stick->alpha, 0);
    EXPECT_FALSE(hud->progressBar->ActiveSelf());
    // The same number again undoes the command, so the HUD is back in its first state for the next
    // part.
    hud->ShowHideUI(0);
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 1);
    EXPECT_FLOAT_EQ(stick->alpha, 1);
    EXPECT_TRUE(hud->progressBar->ActiveSelf());

    hud->ShowHideUI(1);
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 0);
    EXPECT_FLOAT_EQ(stick->alpha, 0);
    // Unlike 0, command 1 leaves the progress bar where it is.
    EXPECT_TRUE(hud->progressBar->ActiveSelf());
    // A dimmed layer (a dead player) counts as hidden: the command brings it back in full.
    hud->controlUI->alpha = 0.25f;
    hud->ShowHideUI(1);
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 1);
}

TEST_F(InGameUITest, HideCommandTwoTogglesTheColourSwatchOfAColourLevel) {
    // Command 2 works on the display that belongs to the kind of level, so it needs a driver of
    // the colour type; no checkpoints are needed for that.
    Level(GameType::ColorBlock, 0);
    hud->SetCorrectColor(Color(1, 0, 0, 1), 20);
    hud->ShowHideUI(2);
    EXPECT_FALSE(Active(hud->correctColorBlockImage.get()));
    EXPECT_FLOAT_EQ(hud->controlUI->alpha, 1);
    hud->ShowHideUI(2);
    EXPECT_TRUE(Active(hud->correctColorBlockImage.get()));
    // The lava text belongs to another kind of level and must not come up when the swatch is
    // brought back.
    EXPECT_FALSE(Active(hud->lavaText.get()));
}

}  // namespace

namespace {

// Places a control's rectangle: anchored (and pivoted) at `anchor`, at `position`, `size` big.
void Place(RectTransform& rect, Vector2 anchor, Vector2 position, Vector2 size) {
    // With the pivot on the anchor, the position is the gap between matching points. The jump
    // button below, anchored at {1, 0} and placed at {-70, 55}, has its right edge 70 left of the
    // parent's and its lower edge 55 above it.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

}  // namespace

TEST_F(InGameUITest, TheLeftHandedLayoutMirrorsTheControlsRectanglesAndTheRightHandedOneComesBack) {
    // The settings are stored apart from the HUD, so both are put in a known state before the HUD
    // reads the authored places.
    SettingData::SetLeftHanded(false);
    SettingData::SetControlSize(100);
    RectTransform *stickArea = nullptr, *ring = nullptr, *jump = nullptr, *slider = nullptr;
    InGameUI* ui = MakeHud([&](InGameUI& hud) {
        // The HUD and its control layer fill the screen, as the level's layout has them.
        for (GameObject* layer : {&hud.GetGameObject(), &hud.controlUI->GetGameObject()}) {
            // Anchors from corner to corner with no extra size make the layer as large as its
            // parent. Without that, a control anchored to the layer's corner would not sit at the
            // screen's corner.
            RectTransform& r = RectTransform::Ensure(*layer);
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {0, 0};
        }
        stickArea = &RectTransform::Ensure(hud.joystick->GetGameObject());
        ring = &RectTransform::Ensure(*Child("Ring", &hud.joystick->GetGameObject()));
        // The ring is placed inside the stick area with an offset of its own, so it has to be
        // mirrored within the area as well as along with it.
        hud.joystick->background = ring;
        jump = &RectTransform::Ensure(hud.jumpButton->GetGameObject());
        slider = &RectTransform::Ensure(hud.scaleUI->GetGameObject());
        // MakeHud leaves the slider hidden; it is switched on so that it takes part in the layout.
        hud.scaleUI->GetGameObject().SetActive(true);
        // The controls differ in corner, offset and size, so a mistake in mirroring one of them
        // can't be hidden by symmetry.
        Place(*stickArea, {0, 0}, {40, 30}, {420, 360});
        Place(*ring, {0.5f, 0.5f}, {-35, 10}, {240, 240});
        Place(*jump, {1, 0}, {-70, 55}, {190, 190});
        Place(*slider, {1, 0.5f}, {-25, 40}, {60, 320});
    });
    RectTransform& canvas = RectTransform::Ensure(ui->rootCanvas->GetGameObject());
    struct Control {
        const char* name;
        RectTransform* rect;
    };
    const Control controls[] = {
        {"stick area", stickArea}, {"stick ring", ring}, {"jump", jump}, {"slider", slider}};

    // The second round repeats the check with larger controls, since size and side both change the
    // rectangles and have to work together.
    for (int size : {100, 150}) {
        SCOPED_TRACE("size " + std::to_string(size));
        SettingData::SetControlSize(size);
        SettingData::SetLeftHanded(false);
        // Two frames let the HUD pick up the changed settings and lay itself out before the
        // rectangles are read.
        Frames(2);
        // Measured anew for each size, as the places at 100 would not match those at 150.
        std::vector<UIRect> right;
        for (const Control& c : controls) right.push_back(c.rect->ScreenRect());
        SettingData::SetLeftHanded(true);
        Frames(2);
        UIRect screen = canvas.ScreenRect();
        // Mirroring swaps the distances to the two sides: new left edge = middle2 - old right
        // edge. On a screen from 0 to 1920, middle2 is 1920, and a control from 1660 to 1850 goes
        // to 70 up to 260.
        float middle2 = screen.XMin() * 2 + screen.width;  // twice the vertical centre line
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            SCOPED_TRACE(controls[i].name);
            UIRect left = controls[i].rect->ScreenRect();
            EXPECT_NEAR(left.XMin(), middle2 - (right[i].XMin() + right[i].width), 0.01f) << "mirrored";
            EXPECT_NEAR(left.width, right[i].width, 0.01f);
            EXPECT_NEAR(left.YMin(), right[i].YMin(), 0.01f) << "at the same height";
            EXPECT_NEAR(left.height, right[i].height, 0.01f);
        }
        // Doubled like middle2, so the two compare directly without halving either.
        auto centre2 = [](const UIRect& r) { return r.XMin() * 2 + r.width; };
        EXPECT_GT(centre2(ring->ScreenRect()), middle2) << "the stick on the right";
        EXPECT_LT(centre2(jump->ScreenRect()), middle2) << "the jump on the left";
        // Going back has to give the recorded places again; a mirroring applied on top of the
        // current place instead of the authored one could drift here.
        SettingData::SetLeftHanded(false);
        Frames(2);
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            SCOPED_TRACE(controls[i].name);
            UIRect back = controls[i].rect->ScreenRect();
            EXPECT_NEAR(back.XMin(), right[i].XMin(), 0.01f) << "switched back, the authored place";
            EXPECT_NEAR(back.YMin(), right[i].YMin(), 0.01f);
        }
    }
    // The size is a stored setting that would outlast this test, so it is put back to 100. The
    // hand is already right again from the loop.
    SettingData::SetControlSize(100);
}
