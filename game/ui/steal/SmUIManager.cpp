// Sections: texts | ISmHud | buttons | start.
#include "game/ui/steal/SmUIManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/lib/core/Fu.h"
#include "game/services/RewardedVideo.h"
#include "game/steal/Cauldron.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRebirth.h"
#include "game/steal/SmRoom.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/EndPopupHooks.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/UIManager.h"
#include "game/ui/steal/SmActionUI.h"
#include "game/ui/steal/SmTutorial.h"
#include "game/ui/steal/StealPopups.h"

// ---- texts ---------------------------------------------------------------------------------

std::string SmUIManager::ToTimeText(int totalSeconds) {
    // Negative time counts as zero. Minutes are not split into hours, so 3661 seconds reads
    // "61:01" and -5 reads "00:00".
    totalSeconds = std::max(0, totalSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", totalSeconds / 60, totalSeconds % 60);
    return text;
}

std::string SmUIManager::ChangeText(int64_t addValue) {
    // Only the plus sign is added here; zero and negative amounts use the number text as it comes.
    return addValue > 0 ? "+" + Bramble::Fu::NumberToKMB(addValue) : Bramble::Fu::NumberToKMB(addValue);
}

// ---- ISmHud --------------------------------------------------------------------------------

void SmUIManager::ShowToast(const std::string& message) {
    if (UIManager* ui = UIManager::I()) ui->ShowToastText(message);
}

void SmUIManager::UpdateMoney(int64_t money, int64_t addValue) {
    if (moneyText) moneyText->text = Bramble::Fu::ToMoneyText(money);
    // The total is refreshed even for a zero change, but only a real change spawns a floating
    // text. That text is made as a child of the money text, so it needs one.
    if (addValue == 0 || !moneyText) return;
    engine::GameObject* made = addMoneyTextTemplate
                                   ? engine::Instantiate(addMoneyTextTemplate, &moneyText->GetTransform())
                                   : nullptr;
    if (!made) return;
    if (auto* text = made->GetComponent<engine::Text>()) {
        text->text = ChangeText(addValue);
        text->color = addValue > 0 ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
    }
    StartSequence(FloatMoney(made));
}

// Moves the text up along a slow-starting curve and then destroys it. Halfway through, at 0.375 s,
// k is 0.5 and eased is 0.25, which puts y at -50 + 40 * 0.25 = -40.
engine::Sequence SmUIManager::FloatMoney(engine::Ref<engine::GameObject> text) {
    float t = 0;
    // The reference is tested again after every frame, because the text can be destroyed from
    // elsewhere while this sequence is suspended.
    while (text && t < MONEY_TEXT_TIME) {
        const float k = t / MONEY_TEXT_TIME;
        const float eased = k * k;  // ease-in quadratic
        if (auto* rect = text->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition.y = MONEY_TEXT_FROM + (MONEY_TEXT_TO - MONEY_TEXT_FROM) * eased;
        }
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    if (text) engine::Destroy(text.get());
}

void SmUIManager::ShowAddMoneyPopup() {
    if (PopupManager* popups = PopupManager::I()) popups->Show<AddMoneyPopup>();
}

void SmUIManager::ShowMonsterUI(Monster& monster) {
    if (SmActionUI::I) SmActionUI::I->ShowMonsterUI(monster);
}

void SmUIManager::HideMonsterUI() {
    if (SmActionUI::I) SmActionUI::I->HideMonsterUI();
}

void SmUIManager::ShowPlaceUI(Monster& holding, SmMonsterSlot& nearBySlot) {
    if (SmActionUI::I) SmActionUI::I->ShowPlaceUI(holding, nearBySlot);
}

void SmUIManager::SetTargetUnlockRoom(SmRoom* room) {
    if (SmActionUI::I) SmActionUI::I->SetTargetUnlockRoom(room);
}

// Shows the button and hands it to a watcher that hides it again. Calling this for another room
// replaces the watched room.
void SmUIManager::SetReturnHomeButton(SmRoom& lockRoom) {
    if (!returnHomeButton) return;
    returnHomeButton->SetActive(true);
    // Stops the previous watcher first; left running, it would hide the button as soon as its own
    // room's condition failed.
    StopSequence(returnHomeWatch);
    returnHomeWatch = StartSequence(WatchReturnHome(&lockRoom));
}

engine::Sequence SmUIManager::WatchReturnHome(engine::Ref<SmRoom> room) {
    while (returnHomeButton && returnHomeButton->ActiveSelf()) {
        SmMap* map = SmMap::I();
        SmPlayerController* player = map ? map->Player() : nullptr;
        // The button stays only while the room exists and is locked and the player stands inside
        // it. Losing any one of these, or the player, ends the watch.
        if (!room || !room->IsLocked() || !player || !room->IsPosInRoom(player->GetTransform().Position()))
            break;
        co_await engine::NextFrame();
    }
    if (returnHomeButton) returnHomeButton->SetActive(false);
}

void SmUIManager::SetJump(bool show) {
    if (jumpButton) jumpButton->SetActive(show);
}

void SmUIManager::SetTutorialUI(bool show) {
    if (tutorialHint) tutorialHint->SetActive(show);
}

// ---- buttons -------------------------------------------------------------------------------

namespace {
SmPlayerController* ThePlayer() {
    SmMap* map = SmMap::I();
    return map ? map->Player() : nullptr;
}
}  // namespace

void SmUIManager::AttackClick() {
    if (SmPlayerController* p = ThePlayer()) p->DoAttack();
}

void SmUIManager::JumpClick() {
    if (SmPlayerController* p = ThePlayer()) p->Jump();
}

void SmUIManager::TeleportClick() {
    // The player is looked up inside the callback, not before the video, since the one present at
    // the click may be gone by the time it runs.
    RewardedVideo::Show(
        [] {
            if (SmPlayerController* p = ThePlayer()) p->TeleportToMyRoom();
        },
        RETURN_HOME_PLACEMENT, "steal");
}

void SmUIManager::RebirthClick() {
    if (PopupManager* popups = PopupManager::I()) popups->Show<RebirthPopup>();
}

void SmUIManager::IndexClick() {
    if (PopupManager* popups = PopupManager::I()) popups->Show<MonsterIndexPopup>();
}

void SmUIManager::FuseClick() {
    if (Cauldron* c = Cauldron::Find()) c->Fuse();
}

void SmUIManager::CancelClick() {
    if (Cauldron* c = Cauldron::Find()) c->Cancel();
}

void SmUIManager::AddMoneyClick() {
    ShowAddMoneyPopup();
}

void SmUIManager::HomeClick() {
    // Scene loading goes through the hook when one is set and straight to the scene manager
    // otherwise; both load build index 1.
    if (EndPopupHooks::loadScene) {
        EndPopupHooks::loadScene(1);
    } else {
        engine::SceneManager::LoadScene(1);
    }
}

// Pays the offline earnings once per HUD instance and shows the popup only if something was paid.
// The popup is display only, so a missing popup manager does not affect the payment.
void SmUIManager::OfferOfflineEarnings() {
    if (offeredOffline) return;
    // Set before the player check, so a call that finds no player still uses up the single offer.
    offeredOffline = true;
    SmPlayerController* player = ThePlayer();
    if (!player) return;
    // Taken as a local copy before the credit call, so the popup's rows stay as they were at this
    // point.
    const std::vector<SmPlayerController::OfflineEarning> rows = player->OfflineEarnings();
    // Credited whether or not the player reads the popup.
    const int64_t paid = player->CreditOfflineEarnings();
    if (paid <= 0) return;
    PopupManager* popups = PopupManager::I();
    if (auto* popup = popups ? popups->Show<OfflineEarningsPopup>() : nullptr) popup->SetRows(rows, paid);
}

// ---- start ---------------------------------------------------------------------------------

void SmUIManager::Awake() {
    Singleton<SmUIManager>::Awake();
    BindClick(attackButton.get(), *this, &SmUIManager::AttackClick);
    BindClick(teleportButton.get(), *this, &SmUIManager::TeleportClick);
    BindClick(rebirthButton.get(), *this, &SmUIManager::RebirthClick);
    BindClick(indexButton.get(), *this, &SmUIManager::IndexClick);
    BindClick(fuseButton.get(), *this, &SmUIManager::FuseClick);
    BindClick(cancelButton.get(), *this, &SmUIManager::CancelClick);
    BindClick(addMoneyButton.get(), *this, &SmUIManager::AddMoneyClick);
    BindClick(homeButton.get(), *this, &SmUIManager::HomeClick);
    // jumpClick receives the press, while jumpButton is the object that SetJump shows and hides.
    BindClick(jumpClick.get(), *this, &SmUIManager::JumpClick);
    if (returnHomeButton) returnHomeButton->SetActive(false);
    SetTutorialUI(false);
}

void SmUIManager::Start() {
    StartSequence(HudStart());
}

// Runs the start-up steps that need the player: offline pay first, then the rebirth button, then
// the tutorial if it is unfinished. The tutorial comes last because this sequence stays suspended
// until it ends.
engine::Sequence SmUIManager::HudStart() {
    // The map creates the player on its first frame.
    auto ready = [] { return SmMap::I() && SmMap::I()->Started(); };
    // Without this wait ThePlayer could return null, and the one offline offer would be spent for
    // nothing.
    co_await engine::WaitUntil(ready);
    OfferOfflineEarnings();
    if (!SmRebirth::HasNextLevel() && showRebirthButton) showRebirthButton->SetActive(false);
    // The comparison includes the last step, since the saved number names the step still to be
    // done. SmTutorial::Run uses the opposite test to quit.
    if (SmData::Cache().tutorialStep <= SmData::TUTORIAL_LAST_STEP) {
        // The button group stays hidden for the whole tutorial and returns once the wait below
        // ends.
        if (buttonGroup) buttonGroup->SetActive(false);
        engine::GameObject* made =
            tutorialTemplate ? engine::Instantiate(tutorialTemplate, &GetTransform()) : nullptr;
        SmTutorial* tutorial = made ? made->GetComponent<SmTutorial>() : nullptr;
        // A template without the component still works, because one is added to the object made
        // from it.
        if (!tutorial && made) tutorial = made->AddComponent<SmTutorial>();
        if (!tutorial) tutorial = GetGameObject().AddComponent<SmTutorial>();
        engine::Ref<SmTutorial> running(tutorial);
        // Both tests are needed: the tutorial sets its flag and then destroys its own object, so
        // this reference may be empty by the next check.
        auto done = [running] { return !running || running->Finished(); };
        co_await engine::WaitUntil(done);
        if (buttonGroup) buttonGroup->SetActive(true);
    }
}

void SmUIManager::Update() {
    SmMap* map = SmMap::I();
    if (spawnTimeText && map) {
        // Two lines of text, with the mythic countdown above the legendary one.
        spawnTimeText->text =
            ToTimeText(map->SpawnMythicTimer()) + "\n" + ToTimeText(map->SpawnLegendaryTimer());
    }
}
