#pragma once
// An on/off button that shows one of two images: `onImage` while on, `offImage` while off.
//
// The images are given as "show or hide" callbacks, so any image kind can be plugged in:
//   toggle->onImage = [img = Ref<Image>(onImg)](bool shown) { if (img) img->SetEnabled(shown); };
// The button is the IToggleButton component on the same object, found by Init().
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/lib/core/IToggleButton.h"

namespace Bramble {

class SwapImageToggle : public engine::Component {
public:
    // Stores the state and the callback, finds the button, shows the matching image and listens
    // to the button's clicks.
    void Init(bool isOn, std::function<void(bool)> onValueChanged);
    // Flips the state, shows the matching image and reports the new state.
    void OnClick();

    std::function<void(bool shown)> onImage;
    std::function<void(bool shown)> offImage;
    IToggleButton* button = nullptr;
    bool isOn = false;
    std::function<void(bool)> onValueChanged;

private:
    void ShowState();

    // The button this toggle already listens to: a second Init must not add a second listener,
    // or every click would flip twice.
    engine::Ref<engine::Component> listeningTo_;
};

}  // namespace Bramble
