#pragma once
// The human player of the steal mode: camera-relative steering from the HUD's stick, jumping,
// the restoring of the saved monsters (with their offline money), money collection from its
// slots, locking its room, the cauldron, and the saving of its money.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "game/steal/SmBaseController.h"

namespace engine {
class Joystick;
}
class SmMonsterSlot;

class SmPlayerController : public SmBaseController {
public:
    static constexpr float MIN_AXIS_LENGTH = 1e-5f;
    static constexpr float CHANGE_SKIN_FX_TIME = 0.1f;

    engine::TemplateRef changeSkinFxTemplate;
    engine::Ref<engine::GameObject> changeSkinFx;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::GameObject> cameraTransform;
    float moveX = 0, moveZ = 0;

    // Offline money paid per saved entry at the last set-up, in save order (the "while you were
    // away" popup lists them by room row).
    struct OfflineEarning {
        int id = 0, slotId = 0;
        int64_t seconds = 0, money = 0;
    };
    const std::vector<OfflineEarning>& OfflineEarnings() const { return offlineEarnings; }

    // Pays every restored monster's offline money at once (times the cash multiplier), saves,
    // and restamps the record so the same absence is never paid twice; the amount paid.
    int64_t CreditOfflineEarnings();

    bool IsPlayer() const override { return true; }
    std::string DisplayName() const override { return "Player"; }
    SmMonsterSlot* ActiveSlot() const { return activeSlot.get(); }

    void Init(SmRoom* room) override;
    void Jump();
    void ChangeMoney(int64_t v) override;
    void OnMyMonsterStolen(Monster& mon) override;
    engine::SequenceHandle ChangeSkinWithFx(float delay);
    // Collects the slot as touching it does (tests and the autopilot reach it directly too).
    void Collect(SmMonsterSlot& slot);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    CharacterSkin* CreateCharacter() override;

private:
    engine::Ref<SmMonsterSlot> activeSlot;
    std::vector<OfflineEarning> offlineEarnings;
    engine::Sequence ChangeSkinSequence(float delay);
    void Steer();
};
