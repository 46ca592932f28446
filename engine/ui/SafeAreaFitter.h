#pragma once
// Fits its rectangle to the screen's safe area (Device::GetSafeArea: the part no notch or
// rounded corner covers), through its anchors, with no offset or extra size. Place it directly
// under a root canvas (whose rectangle is the screen); its children then keep clear of the
// notch. Each axis can be left full-screen.
#include "engine/core/Component.h"
#include "engine/ui/ILayoutDriver.h"

namespace engine {

class SafeAreaFitter : public Component, public ILayoutDriver {
public:
    bool conformX = true;
    bool conformY = true;

    void Awake() override;
    void DriveLayout() override;
};

}  // namespace engine
