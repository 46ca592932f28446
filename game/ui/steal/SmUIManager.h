#pragma once
// The steal mode's HUD: money with floating change texts, the two forced-spawn countdowns, the
// attack, return-home, rebirth, monster-index, cauldron and add-money buttons, the tutorial's
// start, and the "while you were away" popup. It is what the mode's gameplay calls (ISmHud).
#include <cstdint>
#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/lib/core/Singleton.h"
#include "game/steal/ISmHud.h"

class SmUIManager : public Bramble::Singleton<SmUIManager>, public ISmHud {
public:
    static constexpr const char* RETURN_HOME_PLACEMENT = "Steal_ReturnHome";
    static constexpr float MONEY_TEXT_TIME = 0.75f;  // s the floating change rises
    static constexpr float MONEY_TEXT_FROM = -50, MONEY_TEXT_TO = -10;

    engine::Ref<engine::Text> moneyText;
    engine::TemplateRef addMoneyTextTemplate;
    engine::Ref<engine::Text> spawnTimeText;
    engine::Ref<engine::GameObject> returnHomeButton;
    engine::TemplateRef tutorialTemplate;
    engine::Ref<engine::GameObject> buttonGroup;
    engine::Ref<engine::GameObject> showRebirthButton;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::GameObject> jumpButton;
    engine::Ref<engine::GameObject> tutorialHint;  // "move the stick" hint of the first step
    engine::Ref<engine::Button> attackButton, teleportButton, rebirthButton, indexButton, fuseButton,
        cancelButton, addMoneyButton, homeButton, jumpClick;

    static std::string ToTimeText(int totalSeconds);
    // The floating text of a money change: "+50K" green, "-1.5K" red.
    static std::string ChangeText(int64_t addValue);

    // --- ISmHud ---
    void ShowToast(const std::string& message) override;
    void UpdateMoney(int64_t money, int64_t addValue) override;
    void ShowAddMoneyPopup() override;
    void ShowMonsterUI(Monster& monster) override;
    void HideMonsterUI() override;
    void ShowPlaceUI(Monster& holding, SmMonsterSlot& nearBySlot) override;
    void SetTargetUnlockRoom(SmRoom* room) override;
    void SetReturnHomeButton(SmRoom& lockRoom) override;
    engine::Joystick* GetJoystick() override { return joystick.get(); }
    void SetJump(bool show) override;
    void SetTutorialUI(bool show);

    // --- buttons ---
    void AttackClick();
    void TeleportClick();
    void RebirthClick();
    void IndexClick();
    void FuseClick();
    void CancelClick();
    void AddMoneyClick();
    void HomeClick();
    void JumpClick();

    // Opens the "while you were away" popup when the player was paid for an absence.
    void OfferOfflineEarnings();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence HudStart();
    engine::Sequence FloatMoney(engine::Ref<engine::GameObject> text);
    engine::Sequence WatchReturnHome(engine::Ref<SmRoom> room);
    engine::SequenceHandle returnHomeWatch;
    bool offeredOffline = false;
};
