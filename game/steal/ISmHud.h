#pragma once
// What the steal mode's gameplay asks of its interface: toasts, the money display, the action
// panel over monsters, slots and gates, the add-money offer and the return-home button. The
// steal HUD (game/ui/steal) implements it; gameplay finds it among the loaded scenes, so a bare
// test scene plays without one.
#include <cstdint>
#include <string>

namespace engine {
class Joystick;
}
class Monster;
class SmMonsterSlot;
class SmRoom;

class ISmHud {
public:
    virtual ~ISmHud() = default;
    virtual void ShowToast(const std::string& message) = 0;
    virtual void UpdateMoney(int64_t money, int64_t addValue) = 0;
    virtual void ShowAddMoneyPopup() = 0;
    virtual void ShowMonsterUI(Monster& monster) = 0;
    virtual void HideMonsterUI() = 0;
    virtual void ShowPlaceUI(Monster& holding, SmMonsterSlot& nearBySlot) = 0;
    // Null withdraws the offer.
    virtual void SetTargetUnlockRoom(SmRoom* room) = 0;
    virtual void SetReturnHomeButton(SmRoom& lockRoom) = 0;
    virtual engine::Joystick* GetJoystick() = 0;
    // Shows the jump button bound to the player's jump.
    virtual void SetJump(bool show) = 0;

    // The HUD of the loaded scenes, or null.
    static ISmHud* Find();
    // Forwarders that do nothing without a HUD.
    static void Toast(const std::string& message);
};
