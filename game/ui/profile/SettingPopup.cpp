/*
 * Connects the settings controls to SettingData, which holds the values; the popup keeps no copy
 * of them. Awake attaches the listeners, and Show loads the current values into the controls
 * before the popup opens. A toggle then writes its setting directly, while the size and opacity
 * buttons step a number and redraw both labels. Separately, quick taps on a label are counted by
 * real time to reveal a hidden input, whose text becomes the player's name.
 */
#include "game/ui/profile/SettingPopup.h"

#include <tuple>
#include "engine/automation/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/services/AudioManager.h"
#include "game/ui/home/SceneTransition.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/ProfileSave.h"

void SettingPopup::Awake() {
    // The input starts hidden, and OnCheatLableClick is what turns it on.
    if (cheatPasswordInput) cheatPasswordInput->GetGameObject().SetActive(false);
    engine::Ref<SettingPopup> self(this);
    if (vibrationToggle)
        vibrationToggle->onValueChanged.AddListener([](bool on) { SettingData::SetVibrationEnable(on); });
    // Sound and music need two calls: one records the choice, the other applies it to the audio
    // manager.
    if (soundToggle)
        soundToggle->onValueChanged.AddListener([](bool on) {
            SettingData::SetSoundEnable(on);
            AudioManager::SetSound(on);
        });
    if (musicToggle)
        musicToggle->onValueChanged.AddListener([](bool on) {
            SettingData::SetMusicEnable(on);
            AudioManager::SetMusic(on);
        });
    // Pairs a toggle with the setter it drives. The setter is a plain function pointer, so a
    // lambda used here must capture nothing, as the text size one does.
    struct Aid {
        engine::Toggle* toggle;
        void (*set)(bool);
    };
    for (const Aid& aid :
         {Aid{ghostToggle.get(), SettingData::SetGhostEnable},
          Aid{replayToggle.get(), SettingData::SetDeathReplayEnable},
          Aid{leftHandedToggle.get(), SettingData::SetLeftHanded},
          Aid{floatingToggle.get(), SettingData::SetFloatingJoystick},
          Aid{reducedMotionToggle.get(), SettingData::SetReducedMotion},
          Aid{largeTextToggle.get(), [](bool on) {
                  SettingData::SetTextSize(on ? SettingData::TEXT_SIZE_LARGE : SettingData::TEXT_SIZE_NORMAL);
              }}})
        if (aid.toggle) aid.toggle->onValueChanged.AddListener(aid.set);
    // Each entry is a button, the sign of its step, and whether it changes size (true) or opacity
    // (false). One loop can then bind all four, with missing buttons skipped.
    for (auto [button, direction, size] :
         {std::tuple{controlSizeLess.get(), -1, true}, std::tuple{controlSizeMore.get(), 1, true},
          std::tuple{controlOpacityLess.get(), -1, false}, std::tuple{controlOpacityMore.get(), 1, false}})
        if (button)
            button->onClick.AddListener([self, direction, size] {
                if (!self) return;
                if (size) {
                    self->StepControlSize(direction);
                } else {
                    self->StepControlOpacity(direction);
                }
            });
    BindClick(homeButton.get(), *this, &SettingPopup::GoToHome);
    BindClose(closeButton.get(), *this);
    BindClick(cheatLabel.get(), *this, &SettingPopup::OnCheatLableClick);
    if (cheatPasswordInput)
        cheatPasswordInput->onEndEdit.AddListener([self](const std::string& text) {
            if (self) self->OnCheatNameEntered(text);
        });
}

void SettingPopup::Show() {
    if (IsOpen()) return;
    // The toggles are set without notifying, or merely opening the popup would run the listeners
    // from Awake and store every setting again.
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(SettingData::VibrationEnable());
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(SettingData::SoundEnable());
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(SettingData::MusicEnable());
    if (ghostToggle) ghostToggle->SetIsOnWithoutNotify(SettingData::GhostEnable());
    if (replayToggle) replayToggle->SetIsOnWithoutNotify(SettingData::DeathReplayEnable());
    if (leftHandedToggle) leftHandedToggle->SetIsOnWithoutNotify(SettingData::LeftHanded());
    if (floatingToggle) floatingToggle->SetIsOnWithoutNotify(SettingData::FloatingJoystick());
    if (reducedMotionToggle) reducedMotionToggle->SetIsOnWithoutNotify(SettingData::ReducedMotion());
    // Text size is a value rather than a switch, so the toggle is on only when it equals
    // TEXT_SIZE_LARGE.
    if (largeTextToggle)
        largeTextToggle->SetIsOnWithoutNotify(SettingData::TextSize() == SettingData::TEXT_SIZE_LARGE);
    ShowAidValues();
    // At home the way home leads nowhere new.
    if (homeButton)
        homeButton->GetGameObject().SetActive(engine::SceneManager::GetActiveScene().BuildIndex() !=
                                              SceneTransition::HOME_SCENE_INDEX);
    ScalePopup::Show();
}

// direction is -1 or 1, so from 100 a press asks for 75 or 125. The label is then filled from
// SettingData rather than from the sum, so it shows the value actually held.
void SettingPopup::StepControlSize(int direction) {
    SettingData::SetControlSize(SettingData::ControlSize() + direction * CONTROL_SIZE_STEP);
    ShowAidValues();
}

void SettingPopup::StepControlOpacity(int direction) {
    // From 60, a press asks for 40 or 80.
    SettingData::SetControlOpacity(SettingData::ControlOpacity() + direction * CONTROL_OPACITY_STEP);
    ShowAidValues();
}

void SettingPopup::ShowAidValues() {
    if (controlSizeText) controlSizeText->text = std::to_string(SettingData::ControlSize()) + "%";
    if (controlOpacityText) controlOpacityText->text = std::to_string(SettingData::ControlOpacity()) + "%";
}

void SettingPopup::GoToHome() {
    // A scene without a SceneTransition can still go home, by loading the scene directly.
    if (SceneTransition* transition = SceneTransition::I()) {
        transition->GoToHome();
    } else {
        engine::SceneManager::LoadScene(SceneTransition::HOME_SCENE_INDEX);
    }
}

// Each tap is timed against the one before it, not against the start of the run. Ten taps with
// gaps of 0.2 seconds reveal the input, although the run lasts 1.8 seconds. A gap of 0.25 seconds
// or more starts a new run in which this tap is the first.
void SettingPopup::OnCheatLableClick() {
    // Real time is used so that the tap window does not depend on the game's time scale.
    float now = engine::Time::RealtimeSinceStartup();
    if (now - lastClickTime < QUICK_TAP) {
        ++clickCount;
        if (clickCount > TAPS_TO_REVEAL) {
            // Resetting the count makes a further reveal need a whole new run.
            clickCount = 0;
            engine::Log::Info("Cheat password activated!");
            engine::EventLog::Write("cheat_input_shown");
            if (cheatPasswordInput) {
                cheatPasswordInput->GetGameObject().SetActive(true);
                cheatPasswordInput->ActivateInputField();
            }
        }
    } else {
        clickCount = 1;
    }
    lastClickTime = now;
}

// Runs when editing of the hidden input ends, and puts the text in the profile as the player's
// name.
void SettingPopup::OnCheatNameEntered(const std::string& text) {
    // As typed: this entry is for the developers' access name, which the profile's name filter
    // would not let through.
    UserData& user = UserData::Cache();
    user.SetName(text);
    SaveProfile("access name");
}
