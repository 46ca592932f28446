#pragma once
// A button that clicks audibly: after its listeners have run, an interactable button plays
// the reference data's button-click sound.
#include "engine/ui/Button.h"

class ButtonWithSound : public engine::Button {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
