/*
 * A click on the button found by Init reaches OnClick, which flips isOn, switches the images
 * through ShowState and only then reports the new value, so the callback runs with the images
 * already up to date.
 */
#include "game/lib/core/SwapImageToggle.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Bramble {

void SwapImageToggle::Init(bool isOn, std::function<void(bool)> onValueChanged) {
    this->isOn = isOn;
    this->onValueChanged = std::move(onValueChanged);
    button = GetComponent<IToggleButton>();
    // Runs before the button check, so the images match the state even when no button is found.
    ShowState();
    if (button == nullptr) {
        engine::Log::Warning("SwapImageToggle has no button: " + GetGameObject().Path());
        return;
    }
    auto* buttonComponent = dynamic_cast<engine::Component*>(button);
    if (buttonComponent != nullptr && listeningTo_.get() == buttonComponent) return;
    listeningTo_ = buttonComponent;
    // The button may outlive this toggle; a click after that does nothing.
    button->AddClickListener([self = engine::Ref<SwapImageToggle>(this)] {
        if (self) self->OnClick();
    });
}

void SwapImageToggle::OnClick() {
    isOn = !isOn;
    ShowState();
    if (onValueChanged) onValueChanged(isOn);
}

void SwapImageToggle::ShowState() {
    if (onImage) onImage(isOn);
    if (offImage) offImage(!isOn);
}

}  // namespace Bramble
