#include "game/ui/profile/SettingPopup.h"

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
    if (cheatPasswordInput) cheatPasswordInput->GetGameObject().SetActive(false);
    engine::Ref<SettingPopup> self(this);
    if (vibrationToggle)
        vibrationToggle->onValueChanged.AddListener([](bool on) { SettingData::SetVibrationEnable(on); });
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
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(SettingData::VibrationEnable());
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(SettingData::SoundEnable());
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(SettingData::MusicEnable());
    // At home the way home leads nowhere new.
    if (homeButton)
        homeButton->GetGameObject().SetActive(engine::SceneManager::GetActiveScene().BuildIndex() !=
                                              SceneTransition::HOME_SCENE_INDEX);
    ScalePopup::Show();
}

void SettingPopup::GoToHome() {
    if (SceneTransition* transition = SceneTransition::I()) {
        transition->GoToHome();
    } else {
        engine::SceneManager::LoadScene(SceneTransition::HOME_SCENE_INDEX);
    }
}

void SettingPopup::OnCheatLableClick() {
    float now = engine::Time::RealtimeSinceStartup();
    if (now - lastClickTime < QUICK_TAP) {
        ++clickCount;
        if (clickCount > TAPS_TO_REVEAL) {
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

void SettingPopup::OnCheatNameEntered(const std::string& text) {
    // As typed: this entry is for the developers' access name, which the profile's name filter
    // would not let through.
    UserData& user = UserData::Cache();
    user.SetName(text);
    SaveProfile("access name");
}
