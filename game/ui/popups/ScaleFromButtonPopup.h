#pragma once
// A scale popup tied to the button that opened it: it closes into that button, which then
// gives a short shake.
#include "engine/assets/TemplateRef.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/ScalePopup.h"

class ScaleFromButtonPopup : public ScalePopup {
public:
    static constexpr float SHAKE_TIME = 0.25f;  // seconds of real time
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90;  // degrees
    static const engine::Vector3 SHAKE_STRENGTH;   // degrees per axis: (0, 0, 8)

    engine::Ref<engine::Button> startButton;  // the button that opened it; may be none

    void OnCloseAnimComplete() override;

protected:
    engine::TweenPtr RootDoShow() override;
    engine::TweenPtr RootDoHide() override;
};

// A button popup template and the button it opens from.
struct ScaleFromButtonPopupSetting {
    engine::TemplateRef popup;
    engine::Ref<engine::Button> button;
};
