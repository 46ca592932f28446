#pragma once
// A pressable control: onClick runs when a pointer goes down and comes up on it while it is
// interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs onClick as a click would (when interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
