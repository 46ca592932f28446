#pragma once
// An on/off control: a click flips it. Its graphic (a checkmark) shows while it is on.
// `isOn` is the authored state; SetIsOn tells onValueChanged, SetIsOnWithoutNotify does not.
#include "engine/core/Object.h"
#include "engine/ui/ILayoutDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler, public ILayoutDriver {
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // shown while on
    UIEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void DriveLayout() override;
};

}  // namespace engine
