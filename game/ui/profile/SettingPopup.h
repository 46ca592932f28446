#pragma once
// Vibration, sound and music switches (stored and applied at each change), a way home, and a
// hidden entry for the developers' access name: ten quick taps on the title reveal it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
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

    // The play aids, stored at each change and shown by the HUD at once.
    static constexpr int CONTROL_SIZE_STEP = 25;     // percent per press
    static constexpr int CONTROL_OPACITY_STEP = 20;  // percent per press
    engine::Ref<engine::Toggle> ghostToggle;
    engine::Ref<engine::Toggle> replayToggle;
    engine::Ref<engine::Toggle> leftHandedToggle;
    engine::Ref<engine::Toggle> floatingToggle;
    engine::Ref<engine::Toggle> reducedMotionToggle;
    engine::Ref<engine::Toggle> largeTextToggle;
    engine::Ref<engine::Button> controlSizeLess;
    engine::Ref<engine::Button> controlSizeMore;
    engine::Ref<engine::Text> controlSizeText;
    engine::Ref<engine::Button> controlOpacityLess;
    engine::Ref<engine::Button> controlOpacityMore;
    engine::Ref<engine::Text> controlOpacityText;
    void StepControlSize(int direction);
    void StepControlOpacity(int direction);

    void Show() override;
    void GoToHome();
    void OnCheatLableClick();

    void Awake() override;

private:
    void OnCheatNameEntered(const std::string& text);
    void ShowAidValues();
};
