#pragma once
// What the player's controller needs of the in-game HUD: its joystick and the switch of its
// control layer. The HUD implements it; the controller finds it among the loaded scenes'
// components.
namespace engine {
class Joystick;
}

class IPlayerHud {
public:
    virtual ~IPlayerHud() = default;
    // The on-screen movement stick; null when the HUD has none.
    virtual engine::Joystick* GetJoystick() = 0;
    // Off: the controls are dimmed and take no touches (a dead player).
    virtual void SetControlUI(bool enabled) = 0;
};
