#pragma once
// A yes/no question. The answer's callback runs first, then the popup closes.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/ScalePopup.h"

class ConfirmPopup : public ScalePopup {
public:
    std::function<void()> onYes;  // may be empty
    std::function<void()> onNo;   // may be empty
    engine::Ref<engine::Text> customText;
    // The answer buttons; their clicks are wired when the popup wakes.
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;

    void SetText(const std::string& text);
    void OnYesClick();
    void OnNoClick();

    void Awake() override;
};
