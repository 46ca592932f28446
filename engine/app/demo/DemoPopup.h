#pragma once
// A popup that opens from a button and closes from another, scaling and fading in and out.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Button;
class CanvasGroup;

class DemoPopup : public Component {
public:
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<CanvasGroup> panel;  // the popup itself; hidden while closed
    float animTime = 0.25f;  // seconds, real time (popups animate while the game is paused)

    void Start() override;
    void Open();
    void Close();
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace engine
