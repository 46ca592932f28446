#pragma once
// The heads-up display of a parkour level: the control layer (joystick, jump, camera reset,
// skip, size slider), the checkpoint progress bar, the lava and colour countdowns, the tutorial
// hint and the hand-over to the end-of-level popup. It takes no decisions of its own: the level
// driver, the player's controller, the camera and the tutorial zones tell it what to show,
// through ILevelHud, IPlayerHud and ITutorialHud.
//
// Sections: constants | layout | scale range and state | operations | seams | engine hooks.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/seq/Sequence.h"
#include "game/lib/core/Singleton.h"
#include "game/parkour/control/IPlayerHud.h"
#include "game/parkour/level/ILevelHud.h"
#include "game/parkour/level/TutorialHud.h"
#include "game/parkour/variants/IColorBlockHud.h"
#include "game/ui/hud/HudControlLayout.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Joystick;
class Slider;
class Text;
}  // namespace engine
class JumpButton;
class TutorialUI;

class InGameUI : public Bramble::Singleton<InGameUI>,
                 public ILevelHud,
                 public IPlayerHud,
                 public ITutorialHud,
                 public IColorBlockHud {
public:
    // --- constants ---
    static constexpr const char* SKIP_PLACEMENT = "SkipCheckpoint";  // rewarded placement
    static constexpr int MIN_CHECKPOINTS_FOR_PROGRESS = 2;           // fewer: no bar and no skip
    static constexpr int LAVA_WARNING_BELOW = 6;                     // whole seconds left that turn red
    static constexpr float COLOR_WARNING_AT = 3;                     // seconds left that turn red
    static constexpr float CONTROL_DIMMED_ALPHA = 0.25f;             // a dead player's controls
    static constexpr float CONTROL_VISIBLE_ALPHA = 0.9f;             // the hide command's "visible"
    static constexpr int RESET_CAM_HINT_PRESSES = 2;                 // presses after which the hint goes
    static constexpr float RESET_CAMERA_TIME = 0.25f;                // s

    // --- layout (set on the level's interface template) ---
    engine::Ref<engine::Canvas> rootCanvas;
    engine::Ref<engine::CanvasGroup> controlUI;            // the control layer
    std::vector<engine::Ref<engine::GameObject>> mainUIs;  // the rest, for the hide command
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<JumpButton> jumpButton;
    engine::Ref<engine::Button> resetCamButton;
    engine::TemplateRef resetCamTutTemplate;  // the pointing hint placed on the reset button
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Slider> scaleUI;  // the size slider, 0..1
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::Image> progressBarSlider;  // the bar's fill
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> lavaText;  // the lava warning group
    engine::Ref<engine::Text> countdownLavaText;
    engine::Ref<engine::Image> correctColorBlockImage;
    engine::Ref<engine::Text> countdownColorBlockText;
    engine::Ref<engine::Image> correctColorSymbolImage;  // the safe cubes' symbol on the swatch
    engine::TemplateRef tutorialTemplate;                // a TutorialUI panel

    // --- scale range and state ---
    float minScale = 0;
    float totalScale = 1;
    float oneScaleRatio = 0;  // slider position of size 1
    // The countdown digits' warning colour: the running countdown label's authored colour.
    engine::Color redColor;
    engine::Ref<engine::GameObject> resetCamTut;  // the live camera-reset hint
    engine::Ref<TutorialUI> tutorialUI;           // the tutorial hint on show, or empty
    // The hint panel made when the HUD starts, hidden between showings; empty when the
    // template makes none (then each showing makes and logs its own, as it did before).
    engine::Ref<TutorialUI> keptTutorialUI;

    engine::Canvas* RootCanvas() const { return rootCanvas.get(); }
    engine::Joystick* Joystick() const { return joystick.get(); }

    // --- operations ---
    // Shows the jump button only when `canJump`; a press then runs `jump`.
    void SetJump(bool canJump, std::function<void()> jump);
    // "current/total" and the bar's fill; fewer than 2 checkpoints hide the bar and the skip.
    // Without `total` the level driver's count is used.
    void SetProgress(int currentCheckpoint);
    void SetProgress(int currentCheckpoint, int total) override;
    // Counts down the whole seconds before the lava rises, then hides the warning.
    void SetLavaWarning(int lavaDelay);
    void ShowScaleUI(float minScale, float totalScale);
    // The slider moved: the player's motor takes what size it can, and the slider shows that.
    void OnScaleChange(float ratio);
    void ResetScale();
    // Shows the safe colour and counts `remainTime` seconds down to a tenth.
    void SetCorrectColor(const engine::Color& colour, float remainTime) override;
    // The safe cubes' symbol (a content/textures picture) on the swatch; empty hides it.
    void SetCorrectSymbol(const std::string& sprite) override;
    // Dims (off) or restores (on) a visible control layer; it takes touches only when on.
    void SetControlUI(bool active) override;
    void SetResetButton(bool active);
    void ResetCamera();
    // Offers a rewarded video; only an earned reward moves the player to the next checkpoint.
    void Skip();
    void ShowEndGame(bool victory) override;
    void SetTutorialUI(bool active, const std::string& animName);
    // The debug hide command: 0 everything, 1 the controls, 2 the level's indicator.
    void ShowHideUI(int cmdId);
    // Places, sizes and fades the joystick and the jump button as the player's settings say
    // (run at start and whenever those settings change).
    void ApplyControlSettings();
    void ApplyControlFit(const ControlFit& fit);

    // --- seams ---
    void ShowJumpButton(bool shown) override;
    void ShowLavaWarning(int delay) override { SetLavaWarning(delay); }
    void ShowScaleControl(float min, float range) override { ShowScaleUI(min, range); }
    void ResetScaleControl() override { ResetScale(); }
    engine::Joystick* GetJoystick() override { return joystick.get(); }
    bool CoversScreenArea(const engine::UIRect& area) const override;
    bool HasHint() const override;
    void ShowHint(TutorialType type) override;
    void HideHint(TutorialType type) override;

    // --- engine hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence LavaCountdown(int seconds);
    engine::Sequence ColorCountdown(float remainTime);
    // The label's authored colour, read the first time it counts down (later calls find it
    // already whitened).
    engine::Color WarningColorOf(engine::Text& label, bool& taken, engine::Color& stored);
    static bool LevelRunning();
    void ToggleControls(bool visible);
    void ToggleIndicator();
    engine::GameObject* LevelIndicator() const;
    void SetJoystickAlpha(float alpha);
    void RefreshResetCamHint();
    void KeepTutorialUI();

    engine::SequenceHandle lavaCountdown;
    engine::SequenceHandle colorCountdown;
    bool lavaColorTaken = false;
    bool colorBlockColorTaken = false;
    engine::Color lavaWarningColor;
    engine::Color colorBlockWarningColor;
    bool cameraHooked = false;
    HudControlLayout controlLayout;
    int appliedSettings = -1;  // SettingData::Revision() last applied
};
