#pragma once
// Vibration, sound and music switches (stored and applied at each change), a way home, and a
// hidden entry for the developers' access name: ten quick taps on the title reveal it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/ui/popups/ScalePopup.h"

class SettingPopup : public ScalePopup {
public:
    static constexpr float QUICK_TAP = 0.25f;  // seconds of real time between taps of a run
    static constexpr int TAPS_TO_REVEAL = 9;   // the count must exceed this: the tenth tap

    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::InputField> cheatPasswordInput;
    int clickCount = 0;
    float lastClickTime = 0;  // seconds of real time since start
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> cheatLabel;  // the label whose taps are counted

    void Show() override;
    void GoToHome();
    void OnCheatLableClick();

    void Awake() override;

private:
    void OnCheatNameEntered(const std::string& text);
};
