#pragma once
// The on-screen jump button. It acts the moment the finger touches it, not on release, so a
// jump is never late by the length of a tap.
#include <functional>

#include "engine/ui/Button.h"

class JumpButton : public engine::Button {
public:
    // Set by the HUD when the level allows jumping; empty does nothing.
    std::function<void()> onJump;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};
