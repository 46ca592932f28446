/*
 * Puts level, player, camera and tutorial state onto the HUD's widgets. Start wires the buttons
 * and slider, fits the controls, prepares a hidden tutorial panel and hooks the camera; from then
 * on outside calls drive the display, while Update polls only the settings revision. The two
 * countdowns run as sequences that their setters stop and restart, and they end early once the
 * level stops running. Layout references may be empty, so widgets are checked before use, and the
 * listeners hold a Ref to the HUD, so a late event does nothing.
 */
#include "game/ui/hud/InGameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/SettingData.h"
#include "game/parkour/camera/CameraManager.h"
#include "game/parkour/control/JumpButton.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/level/TutorialUI.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/UIManager.h"

namespace {

// Null when the level, the player or the motor is absent; OnScaleChange then ignores the slider
// move.
CharacterMotor* PlayerMotor() {
    GameManager* level = GameManager::I();
    PlayerController* player = level ? level->Player() : nullptr;
    return player ? player->Motor() : nullptr;
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

}  // namespace

// ---- engine hooks --------------------------------------------------------------------------

void InGameUI::Awake() {
    Singleton::Awake();
}

void InGameUI::Start() {
    // Wired here rather than on wake so a HUD put together in code gets its buttons too.
    engine::Ref<InGameUI> self(this);
    if (resetCamButton)
        resetCamButton->onClick.AddListener([self] {
            if (self) self->ResetCamera();
        });
    if (skipButton)
        skipButton->onClick.AddListener([self] {
            if (self) self->Skip();
        });
    if (scaleUI)
        scaleUI->onValueChanged.AddListener([self](float ratio) {
            if (self) self->OnScaleChange(ratio);
        });

    // Records the settings revision too, so the first Update does not apply the same settings
    // again.
    ApplyControlSettings();
    KeepTutorialUI();

    CameraManager* camera = CameraManager::I();
    // Leaving here keeps cameraHooked false, so OnDestroy will not clear a callback this HUD did
    // not set.
    if (!camera) return;
    camera->onResetButtonShown = [self](bool shown) {
        if (self) self->SetResetButton(shown);
    };
    cameraHooked = true;
    // The callback tells of later changes only, so the state the camera is already in is read once
    // by hand.
    SetResetButton(camera->ResetButtonShown());
}

void InGameUI::Update() {
    // A change made in the settings popup over the level shows at once.
    if (appliedSettings != SettingData::Revision()) ApplyControlSettings();
}

void InGameUI::OnDestroy() {
    // The camera may outlive the HUD, so the callback is taken off it, but only if this HUD put it
    // there.
    if (cameraHooked)
        if (CameraManager* camera = CameraManager::I()) camera->onResetButtonShown = nullptr;
    cameraHooked = false;
}

// ---- controls ------------------------------------------------------------------------------

void InGameUI::ApplyControlSettings() {
    // Update compares against this number, so the values below are read again only after the
    // revision moves.
    appliedSettings = SettingData::Revision();
    ControlFit fit;
    fit.sizePercent = SettingData::ControlSize();
    fit.opacityPercent = SettingData::ControlOpacity();
    fit.leftHanded = SettingData::LeftHanded();
    fit.floatingJoystick = SettingData::FloatingJoystick();
    ApplyControlFit(fit);
}

namespace {
void SetOpacity(engine::GameObject& obj, float alpha) {
    engine::CanvasGroup* group = obj.GetComponent<engine::CanvasGroup>();
    // The group is added on the first fade and found again on later ones.
    if (!group) group = obj.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void InGameUI::ApplyControlFit(const ControlFit& fit) {
    engine::RectTransform* ring = joystick ? joystick->background.get() : nullptr;
    // Captured once, ahead of the first Apply, so that later calls do not take rects already moved
    // by a fit as the starting layout.
    if (!controlLayout.Captured())
        controlLayout.Capture({RectOf(joystick.get()), ring, RectOf(jumpButton.get()), RectOf(scaleUI.get())},
                              {ring, RectOf(jumpButton.get())});
    // A held stick keeps its place until the finger lifts; the next change moves it.
    if (!joystick || !joystick->IsHeld()) controlLayout.Apply(fit);
    // Percent to fraction: 60 gives an alpha of 0.6. Opacity and the floating mode change even
    // while the stick is held; only the placement waits.
    float alpha = static_cast<float>(fit.opacityPercent) / 100.0f;
    // The fade goes on the joystick's background, while SetJoystickAlpha fades the joystick's own
    // object. With two separate objects, the hide command leaves the player's chosen opacity
    // alone.
    if (ring) SetOpacity(ring->GetGameObject(), alpha);
    if (jumpButton) SetOpacity(jumpButton->GetGameObject(), alpha);
    if (joystick) joystick->floating = fit.floatingJoystick;
}

void InGameUI::SetJump(bool canJump, std::function<void()> jump) {
    if (!jumpButton) return;
    jumpButton->GetGameObject().SetActive(canJump);
    // Assigned, not added, so a repeated call replaces the previous action and one press runs one
    // jump.
    jumpButton->onJump = std::move(jump);
}

void InGameUI::ShowJumpButton(bool shown) {
    // The player is looked up at each press: it may be rebuilt during the level.
    SetJump(shown, [] {
        GameManager* level = GameManager::I();
        if (PlayerController* player = level ? level->Player() : nullptr) player->Jump();
    });
}

void InGameUI::SetControlUI(bool active) {
    if (!controlUI) return;
    // An alpha of 0 means the layer was hidden by ShowEndGame or the hide command, and it stays
    // hidden here. Otherwise a dead player's layer goes from 1 to 0.25, and back to 1 when control
    // returns. Touch handling below is switched in either case.
    if (controlUI->alpha > 0) controlUI->alpha = active ? 1.0f : CONTROL_DIMMED_ALPHA;
    controlUI->interactable = active;
    controlUI->blocksRaycasts = active;
}

// ---- progress ------------------------------------------------------------------------------

void InGameUI::SetProgress(int currentCheckpoint) {
    GameManager* level = GameManager::I();
    // With no level driver the total is 0, which falls below the minimum and hides the bar and the
    // skip button.
    SetProgress(currentCheckpoint, level ? level->TotalCheckpoint() : 0);
}

void InGameUI::SetProgress(int currentCheckpoint, int total) {
    if (total < MIN_CHECKPOINTS_FOR_PROGRESS) {
        SetActive(skipButton.get(), false);
        if (progressBar) progressBar->SetActive(false);
        return;
    }
    if (progressText) progressText->text = std::to_string(currentCheckpoint) + "/" + std::to_string(total);
    // The total is at least 2 here, so the division is sound. The casts keep the fraction:
    // checkpoint 3 of 4 fills 0.75, and a checkpoint past the total stays at 1.
    if (progressBarSlider)
        progressBarSlider->fillAmount =
            std::clamp(static_cast<float>(currentCheckpoint) / static_cast<float>(total), 0.0f, 1.0f);
}

// True when the visible progress bar or skip button overlaps the area. Hidden parts do not count,
// nor do parts without a RectTransform.
bool InGameUI::CoversScreenArea(const engine::UIRect& area) const {
    auto covers = [&](const engine::GameObject* part) {
        if (!part || !part->ActiveInHierarchy()) return false;
        const auto* rect = part->GetComponent<engine::RectTransform>();
        if (!rect) return false;
        engine::UIRect r = rect->ScreenRect();
        // Two rectangles overlap when each starts before the other ends, on both axes. The
        // comparisons are strict, so a part spanning x 0 to 100 does not cover an area that starts
        // at 100.
        return r.XMin() < area.XMax() && area.XMin() < r.XMax() && r.YMin() < area.YMax() &&
               area.YMin() < r.YMax();
    };
    return covers(progressBar.get()) || (skipButton && covers(&skipButton->GetGameObject()));
}

// ---- lava countdown ------------------------------------------------------------------------

void InGameUI::SetLavaWarning(int lavaDelay) {
    SetActive(lavaText.get(), true);
    if (countdownLavaText) {
        // The authored colour must be read before the next line whitens the label, or the warning
        // would turn white.
        redColor = WarningColorOf(*countdownLavaText, lavaColorTaken, lavaWarningColor);
        countdownLavaText->color = engine::Color::White();
    }
    // Stopped first, so that two countdowns do not write to the same label.
    StopSequence(lavaCountdown);
    lavaCountdown = StartSequence(LavaCountdown(lavaDelay));
}

// The level is checked once a second, so a level that stops mid-count loses its warning at the
// next tick. A delay of 0 or less shows no number and goes straight to hiding the warning.
engine::Sequence InGameUI::LavaCountdown(int seconds) {
    while (seconds > 0 && LevelRunning()) {
        if (countdownLavaText) {
            // Strictly below 6: a count from 7 shows 7 and 6 in white and turns red at 5.
            if (seconds < LAVA_WARNING_BELOW) countdownLavaText->color = redColor;
            countdownLavaText->text = std::to_string(seconds);
        }
        --seconds;
        co_await engine::WaitSeconds(1);
    }
    SetActive(lavaText.get(), false);
}

// ---- size slider ---------------------------------------------------------------------------

void InGameUI::ShowScaleUI(float newMinScale, float newTotalScale) {
    // The slider maps a ratio r to the size minScale + totalScale * r, so totalScale is the span
    // and not the largest size. With a minimum of 0.5 and a span of 1.5, size 1 sits at 0.5 / 1.5,
    // about 0.33.
    minScale = newMinScale;
    totalScale = newTotalScale;
    // A level whose smallest and largest sizes meet has no span to slide over.
    oneScaleRatio = totalScale > 0 ? (1 - minScale) / totalScale : 0;
    if (!scaleUI) return;
    // Set without notifying, since a notification would run OnScaleChange and resize the player
    // just for showing the slider.
    scaleUI->SetValueWithoutNotify(oneScaleRatio);
    scaleUI->GetGameObject().SetActive(true);
}

void InGameUI::OnScaleChange(float ratio) {
    CharacterMotor* motor = PlayerMotor();
    // A span of 0 or less is refused here because both slider corrections below divide by it.
    if (!motor || !scaleUI || totalScale <= 0) return;
    float wanted = minScale + totalScale * ratio;
    // Written as a negation so that NaN is rejected along with zero and negative sizes; the slider
    // then returns to the motor's current size.
    if (!(wanted > 0)) {
        engine::Log::Warning("Invalid scale from the size slider: " + std::to_string(wanted));
        scaleUI->SetValueWithoutNotify((motor->Scale() - minScale) / totalScale);
        return;
    }
    // The motor may settle on another size than the one asked for. With a minimum of 0.5 and a
    // span of 1.5, a ratio of 0.8 asks for 1.7; if the motor takes 1.4, the slider moves back to
    // 0.6.
    float taken = motor->TrySetScale(wanted);
    scaleUI->SetValueWithoutNotify((taken - minScale) / totalScale);
}

void InGameUI::ResetScale() {
    // Moves only the slider; the player's size is not touched from here.
    if (scaleUI) scaleUI->SetValueWithoutNotify(oneScaleRatio);
}

// ---- colour countdown ----------------------------------------------------------------------

void InGameUI::SetCorrectColor(const engine::Color& colour, float remainTime) {
    if (correctColorBlockImage) {
        correctColorBlockImage->GetGameObject().SetActive(true);
        correctColorBlockImage->color = colour;
    }
    if (countdownColorBlockText) {
        // redColor is shared with the lava countdown, so it is set afresh before each start, and
        // again before the label is whitened.
        redColor = WarningColorOf(*countdownColorBlockText, colorBlockColorTaken, colorBlockWarningColor);
        countdownColorBlockText->color = engine::Color::White();
    }
    // A new cycle replaces the running countdown rather than racing it.
    StopSequence(colorCountdown);
    colorCountdown = StartSequence(ColorCountdown(remainTime));
}

void InGameUI::SetCorrectSymbol(const std::string& sprite) {
    if (!correctColorSymbolImage) return;
    // A fresh sprite drops whatever the previous symbol had set, leaving only the name assigned
    // next.
    correctColorSymbolImage->sprite = engine::Sprite{};
    correctColorSymbolImage->sprite.name = sprite;
    correctColorSymbolImage->GetGameObject().SetActive(!sprite.empty());
}

// Runs once per frame and subtracts the frame's time, which gives the tenths their smooth steps;
// the lava countdown waits whole seconds instead.
engine::Sequence InGameUI::ColorCountdown(float remainTime) {
    while (remainTime > 0 && LevelRunning()) {
        if (countdownColorBlockText) {
            // The limit itself counts as a warning. Rounding is separate from this test: 3.04
            // reads "3.0s" in white, 2.96 reads "3.0s" in red.
            if (remainTime <= COLOR_WARNING_AT) countdownColorBlockText->color = redColor;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.1fs", static_cast<double>(remainTime));
            countdownColorBlockText->text = buffer;
        }
        remainTime -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    SetActive(correctColorBlockImage.get(), false);
}

// Each label has its own flag and stored colour. For a label authored red, the first call stores
// red; by the second the label may be white, and the stored red is returned.
engine::Color InGameUI::WarningColorOf(engine::Text& label, bool& taken, engine::Color& stored) {
    if (!taken) {
        stored = label.color;
        taken = true;
    }
    return stored;
}

bool InGameUI::LevelRunning() {
    // A HUD without a level driver (a bare interface scene) counts down to the end.
    GameManager* level = GameManager::I();
    return !level || level->IsRunning();
}

// ---- camera reset --------------------------------------------------------------------------

void InGameUI::SetResetButton(bool active) {
    if (!resetCamButton) return;
    resetCamButton->GetGameObject().SetActive(active);
    RefreshResetCamHint();
}

void InGameUI::RefreshResetCamHint() {
    if (!resetCamButton) return;
    // Safe to call repeatedly: a hint is made only if none is live. Stored counts of 0 and 1 keep
    // it, and a count of 2 removes it.
    if (SettingData::ResetCamClickedNumber() < RESET_CAM_HINT_PRESSES) {
        if (!resetCamTut && resetCamTutTemplate)
            resetCamTut = engine::Instantiate(resetCamTutTemplate, &resetCamButton->GetTransform());
    } else if (resetCamTut) {
        engine::Destroy(resetCamTut.get());
        // Emptied at once, so the next call sees no live hint whatever the timing of the
        // destruction.
        resetCamTut = nullptr;
    }
}

void InGameUI::ResetCamera() {
    // Counted before the refresh below, so the second press already removes the hint.
    SettingData::SetResetCamClickedNumber(SettingData::ResetCamClickedNumber() + 1);
    if (CameraManager* camera = CameraManager::I()) camera->DoReset(RESET_CAMERA_TIME);
    // The camera only reports changes, so the hint is checked again at once.
    RefreshResetCamHint();
}

// ---- skip ----------------------------------------------------------------------------------

void InGameUI::Skip() {
    UIManager* ui = UIManager::I();
    if (!ui) {
        engine::Log::Error("No UIManager in the scene, cannot offer the skip");
        return;
    }
    GameManager* level = GameManager::I();
    // The reward arrives later, so the callback looks up the level again and does not hold the
    // pointer found above, which serves only for the log detail.
    ui->CheckAndShowReward(
        [] {
            if (GameManager* current = GameManager::I()) current->SkipCheckpoint();
        },
        SKIP_PLACEMENT, level ? level->LogDetail() : std::string());
}

// ---- end of level --------------------------------------------------------------------------

void InGameUI::ShowEndGame(bool victory) {
    // Zero alpha also makes SetControlUI leave the layer hidden if the player's control changes
    // afterwards.
    if (controlUI) controlUI->alpha = 0;
    if (progressBar) progressBar->SetActive(false);
    PopupManager* popups = PopupManager::I();
    if (!popups) {
        engine::Log::Error("No PopupManager in the scene, cannot show the end of the level");
        return;
    }
    EndGamePopup* popup = popups->Show<EndGamePopup>();
    if (!popup) return;
    popup->Init(victory);
    if (GameManager* level = GameManager::I()) popup->ShowRun(level->Run());
}

// ---- tutorial hint -------------------------------------------------------------------------

void InGameUI::KeepTutorialUI() {
    // Tutorial zones show and hide the hint many times a level: the panel is made once, here.
    if (keptTutorialUI || !tutorialTemplate) return;
    engine::GameObject* copy = engine::Instantiate(tutorialTemplate, &GetTransform());
    if (!copy) return;
    keptTutorialUI = copy->GetComponent<TutorialUI>();
    if (!keptTutorialUI) {
        // keptTutorialUI stays empty on this path, so SetTutorialUI falls back to making a panel
        // for each showing.
        engine::DestroyImmediate(copy);  // reported when a zone asks for the hint
        return;
    }
    copy->SetActive(false);
}

void InGameUI::SetTutorialUI(bool active, const std::string& animName) {
    if (!active) {
        // The kept panel is only hidden, ready for the next zone; a panel made for one showing is
        // destroyed.
        if (tutorialUI && tutorialUI == keptTutorialUI) {
            tutorialUI->GetGameObject().SetActive(false);
        } else if (tutorialUI) {
            engine::Destroy(&tutorialUI->GetGameObject());
        }
        tutorialUI = nullptr;
        return;
    }
    // The hint on show wins: a request for another animation is ignored until the current hint is
    // hidden.
    if (tutorialUI) return;
    if (TutorialUI* kept = keptTutorialUI.get()) {
        // The order matters: the panel is activated, its animator rebound, and the animation
        // played last, because a Rebind after Play would throw the chosen state away.
        kept->GetGameObject().SetActive(true);
        kept->GetTransform().SetAsLastSibling();
        // As a new panel would: the controller's defaults, the hint's state from its start.
        if (kept->anim) kept->anim->Rebind();
        tutorialUI = kept;
        kept->Play(animName);
        return;
    }
    if (!tutorialTemplate) return;
    engine::GameObject* copy = engine::Instantiate(tutorialTemplate, &GetTransform());
    if (!copy) return;
    TutorialUI* hint = copy->GetComponent<TutorialUI>();
    if (!hint) {
        engine::Log::Error("Tutorial template " + tutorialTemplate.Name() + " has no TutorialUI");
        engine::Destroy(copy);
        return;
    }
    copy->GetTransform().SetAsLastSibling();
    tutorialUI = hint;
    hint->Play(animName);
}

bool InGameUI::HasHint() const {
    return static_cast<bool>(tutorialUI);
}

void InGameUI::ShowHint(TutorialType type) {
    SetTutorialUI(true, TutorialAnimName(type));
}

void InGameUI::HideHint(TutorialType type) {
    // The animation name has no effect when hiding, so this closes the current hint whatever its
    // type.
    SetTutorialUI(false, TutorialAnimName(type));
}

// ---- debug hide command --------------------------------------------------------------------

void InGameUI::ShowHideUI(int cmdId) {
    // One flag read from the control layer decides for everything in command 0, which brings parts
    // that were out of step back together. A layer dimmed to 0.25 counts as hidden, so the command
    // first restores it to full.
    bool visible = controlUI && controlUI->alpha >= CONTROL_VISIBLE_ALPHA;
    switch (cmdId) {
        case 0: {
            ToggleControls(!visible);
            for (const engine::Ref<engine::GameObject>& part : mainUIs)
                if (part) part->SetActive(!visible);
            if (engine::GameObject* indicator = LevelIndicator()) indicator->SetActive(!visible);
            break;
        }
        case 1:
            ToggleControls(!visible);
            break;
        case 2:
            // Flips the indicator by its own active flag, independent of the controls' visibility.
            ToggleIndicator();
            break;
        default:
            engine::Log::Warning("Unknown hide command " + std::to_string(cmdId));
            break;
    }
}

void InGameUI::ToggleControls(bool visible) {
    float alpha = visible ? 1.0f : 0.0f;
    // Only the alpha changes; whether the layer takes touches remains up to SetControlUI.
    if (controlUI) controlUI->alpha = alpha;
    SetJoystickAlpha(alpha);
}

void InGameUI::ToggleIndicator() {
    if (engine::GameObject* indicator = LevelIndicator()) indicator->SetActive(!indicator->ActiveSelf());
}

// Lava and colour block levels have an indicator; for other types, or without a level, this is
// null and the hide command skips it.
engine::GameObject* InGameUI::LevelIndicator() const {
    GameManager* level = GameManager::I();
    if (!level) return nullptr;
    if (level->Type() == GameType::Lava) return lavaText ? &lavaText->GetGameObject() : nullptr;
    if (level->Type() == GameType::ColorBlock)
        return correctColorBlockImage ? &correctColorBlockImage->GetGameObject() : nullptr;
    return nullptr;
}

void InGameUI::SetJoystickAlpha(float alpha) {
    if (!joystick) return;
    engine::GameObject& stick = joystick->GetGameObject();
    engine::CanvasGroup* group = stick.GetComponent<engine::CanvasGroup>();
    if (!group) group = stick.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}
