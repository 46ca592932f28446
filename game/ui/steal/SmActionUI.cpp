/*
 * Keeps a panel over an object in the world and turns its buttons into actions on a monster, a
 * slot or a room. The show methods record what is being offered and set the follow target;
 * LateUpdate then moves the panel while such a record exists. Click handlers act on those records
 * through the map's player, and HideMonsterUI clears the monster and slot. Some steals and the
 * room unlock wait for a rewarded video, so their callbacks check again what still exists.
 */
#include "game/ui/steal/SmActionUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/lib/core/Fu.h"
#include "game/services/RewardedVideo.h"
#include "game/steal/Monster.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/ui/popups/ButtonBinding.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
SmPlayerController* ThePlayer() {
    SmMap* map = SmMap::I();
    return map ? map->Player() : nullptr;
}
}  // namespace

// ---- UIFollower ----------------------------------------------------------------------------

void UIFollower::Awake() {
    if (!root && !GetTransform().Children().empty())
        root = &GetTransform().Children().front()->GetGameObject();
}

void UIFollower::Setup(engine::GameObject* followTarget, engine::Vector3 followOffset) {
    target = followTarget;
    offset = followOffset;
    cam = engine::Camera::Main();
    GetGameObject().SetActive(true);
}

// Only the child is switched, never this object, so LateUpdate keeps running and can bring the
// panel back when the target returns to the screen.
void UIFollower::SetActive(bool active) {
    Show(root, active);
}

void UIFollower::UpdatePosition() {
    if (!cam) cam = engine::Camera::Main();
    if (!target || !cam) {
        SetActive(false);
        return;
    }
    const engine::Vector3 p = cam->WorldToScreenPoint(target->GetTransform().Position() + offset);
    // A point behind the camera can still project to x and y inside the screen, so depth is tested
    // first.
    if (p.z < 0) {
        SetActive(false);
        return;
    }
    const float w = static_cast<float>(cam->PixelWidth()), h = static_cast<float>(cam->PixelHeight());
    // The borders count as visible: on a 1920 by 1080 screen x = 1920 still shows the panel, while
    // x = 1921 hides it.
    const bool visible = p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
    SetActive(visible);
    // A screen-space canvas's world position is a screen pixel.
    if (visible) GetTransform().SetPosition(engine::Vector3(p.x, p.y, 0));
}

// ---- SmActionUI ----------------------------------------------------------------------------

void SmActionUI::Awake() {
    // The base finds root, which the panel needs before it can be hidden or shown.
    UIFollower::Awake();
    I = this;
}

void SmActionUI::Start() {
    BindClick(buyClick.get(), *this, &SmActionUI::OnBuyClick);
    BindClick(sellClick.get(), *this, &SmActionUI::OnSellClick);
    BindClick(grabClick.get(), *this, &SmActionUI::OnGrabClick);
    BindClick(stealClick.get(), *this, &SmActionUI::OnStealClick);
    BindClick(placeClick.get(), *this, &SmActionUI::OnPlaceClick);
    BindClick(unlockClick.get(), *this, &SmActionUI::UnlockOtherRoom);
    HideMonsterUI();
}

void SmActionUI::LateUpdate() {
    if (IsActive()) UpdatePosition();
}

void SmActionUI::ShowMonsterUI(Monster& monster) {
    TargetMonster = &monster;
    target = &monster.GetGameObject();
    offset = engine::Vector3();
    cam = engine::Camera::Main();
    SmPlayerController* player = ThePlayer();
    switch (monster.Stage()) {
        case MonsterStage::InSlot:
            // The player's own monster can be sold or grabbed; one in a slot that belongs to
            // anyone else, or any when there is no player, offers stealing.
            if (player && monster.Owner() == player) {
                Show(sellAndGrab, true);
                if (sellPrice) sellPrice->text = Bramble::Fu::ToMoneyText(monster.SellPrice());
            } else {
                Show(stealButton, true);
                Show(stealButtonAdsIcon, monster.NeedWatchAdToSteal());
            }
            break;
        case MonsterStage::Free:
            Show(buyButton, true);
            if (buyPrice) buyPrice->text = Bramble::Fu::ToMoneyText(monster.Price());
            break;
        default:
            break;
    }
    // The panel has a single follow target, now the monster, so the gate's button must not float
    // over it.
    Show(unlockRoomButton, false);
    UpdatePosition();
}

void SmActionUI::HideMonsterUI() {
    for (auto* b : {&buyButton, &sellAndGrab, &stealButton, &placeButton, &unlockRoomButton}) Show(*b, false);
    // TargetUnlockRoom is kept here; SetTargetUnlockRoom with null is what clears it.
    TargetMonster = nullptr;
    nearBySlot = nullptr;
    monsterHolding = nullptr;
}

void SmActionUI::ShowPlaceUI(Monster& holding, SmMonsterSlot& slot) {
    monsterHolding = &holding;
    nearBySlot = &slot;
    Show(placeButton, true);
    Show(unlockRoomButton, false);
    target = &slot.GetGameObject();
    offset = engine::Vector3();
    UpdatePosition();
}

void SmActionUI::SetTargetUnlockRoom(SmRoom* room) {
    // An open room is ignored and the earlier target stays, while null passes through and clears
    // the target.
    if (room && !room->IsLocked()) return;
    TargetUnlockRoom = room;
    Show(unlockRoomButton, room != nullptr);
    // The old watch must stop before a new one starts, or it could hide the button of the next
    // room.
    StopSequence(watchUnlock);
    if (room) {
        target = room->roomGateTrigger.get();
        offset = engine::Vector3();
        watchUnlock = StartSequence(WatchUnlock());
        UpdatePosition();
    }
}

engine::Sequence SmActionUI::WatchUnlock() {
    // Ends when the button is hidden elsewhere, the room is gone, or its remaining lock time
    // reaches 0, so the offer does not outlast the lock.
    auto ended = [this] {
        return !unlockRoomButton || !unlockRoomButton->ActiveSelf() || !TargetUnlockRoom ||
               TargetUnlockRoom->LockRemain() <= 0;
    };
    co_await engine::WaitUntil(ended);
    Show(unlockRoomButton, false);
}

void SmActionUI::OnBuyClick() {
    SmPlayerController* player = ThePlayer();
    if (TargetMonster && player) TargetMonster->OnBuy(*player);
    HideMonsterUI();
}

void SmActionUI::OnSellClick() {
    SmPlayerController* player = ThePlayer();
    if (TargetMonster && player) TargetMonster->Sell(*player);
    HideMonsterUI();
}

void SmActionUI::OnGrabClick() {
    SmPlayerController* player = ThePlayer();
    if (TargetMonster && player) TargetMonster->Grab(*player);
    HideMonsterUI();
}

void SmActionUI::OnPlaceClick() {
    SmPlayerController* player = ThePlayer();
    if (monsterHolding && nearBySlot && player) monsterHolding->PlaceToSlot(*player, *nearBySlot);
    // If the player still holds something after the attempt, the panel stays up for another press.
    if (!player || !player->Holding()) HideMonsterUI();
}

void SmActionUI::OnStealClick() {
    // The callback keeps its own Ref, so it acts on the monster chosen at the click even if
    // TargetMonster changes during the video.
    engine::Ref<Monster> monster = TargetMonster;
    if (!monster) return;
    engine::Ref<SmActionUI> self(this);
    auto steal = [monster, self] {
        SmPlayerController* player = ThePlayer();
        // The stage is read again because the monster may have left its slot while the video
        // played.
        if (monster && player && monster->Stage() == MonsterStage::InSlot) monster->Steal(*player);
        if (self) self->HideMonsterUI();
    };
    if (!monster->NeedWatchAdToSteal()) {
        steal();
    } else {
        RewardedVideo::Show(steal, STEAL_PLACEMENT, "steal");
    }
}

void SmActionUI::UnlockOtherRoom() {
    // Copied for the same reason: the video unlocks the room that was clicked, not whichever is
    // the target when it ends.
    engine::Ref<SmRoom> room = TargetUnlockRoom;
    if (!room || !room->IsLocked()) return;
    engine::Ref<SmActionUI> self(this);
    RewardedVideo::Show(
        [room, self] {
            if (room) room->SetLock(false, 0);
            if (self) self->HideMonsterUI();
        },
        UNLOCK_PLACEMENT, "steal");
}
