// Sections: set-up | money | contact handlers | skin change | steering.
#include "game/steal/SmPlayerController.h"

#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Joystick.h"
#include "game/services/PopupState.h"
#include "game/skins/CharacterSkin.h"
#include "game/steal/Cauldron.h"
#include "game/steal/ISmHud.h"
#include "game/steal/Monster.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmMoney.h"
#include "game/steal/SmRoom.h"

using engine::Vector2;
using engine::Vector3;

// ---- set-up --------------------------------------------------------------------------------

CharacterSkin* SmPlayerController::CreateCharacter() {
    // Returns null when no model could be made; ChangeSkinSequence relies on that to keep the old
    // one. Without a motor the model starts at its own petSpeed.
    CharacterSkin* model = CharacterSkin::Create(std::nullopt, &GetTransform());
    if (!model) return nullptr;
    model->StartGame(Motor() ? Motor()->MoveSpeed() : model->petSpeed);
    return model;
}

// Restores the saved session. The floors are opened before the monsters are created, because
// SetMaxFloor builds the list that the room's slot lookups read.
void SmPlayerController::Init(SmRoom* myRoom) {
    SmBaseController::Init(myRoom);
    if (engine::Camera* cam = engine::Camera::Main()) cameraTransform = &cam->GetGameObject();
    ISmHud* hud = ISmHud::Find();
    if (hud) {
        joystick = hud->GetJoystick();
        hud->SetJump(true);
    }
    SmData& record = SmData::Cache();
    // Any rebirth level other than 0 opens the floor with index 1; at level 0 only the ground
    // floor is asked for.
    if (myRoom) myRoom->SetMaxFloor(record.rebirthLevel != 0 ? 1 : 0);
    // A negative saved balance starts as 0. The field is set directly, since ChangeMoney would
    // write the record and report a change to the HUD.
    money = std::max<int64_t>(0, record.money);
    if (hud) hud->UpdateMoney(money, 0);
    offlineEarnings.clear();
    SmMap* map = SmMap::I();
    // Iterates over a copy, so the loop stays valid even if the record's monster list changes
    // while monsters are being created.
    const std::vector<MonsterSaveData> saved = record.monsters;
    for (const MonsterSaveData& entry : saved) {
        Monster* monster = map ? map->CreateMonster(entry, *this) : nullptr;
        // An entry that yields no monster is skipped and gets no row in offlineEarnings.
        if (!monster) continue;
        const int64_t seconds = entry.OfflineTime();
        // The absence has to be set before OfflineMoney is read for the row below. The row names
        // the slot the monster really stands in, and the saved slot only if it has none.
        monster->SetOfflineTime(seconds);
        offlineEarnings.push_back({entry.id, monster->Slot() ? monster->Slot()->Id() : entry.slotId, seconds,
                                   monster->OfflineMoney()});
    }
}

void SmPlayerController::Jump() {
    if (Motor()) Motor()->DoJump();
}

// ---- money ---------------------------------------------------------------------------------

void SmPlayerController::ChangeMoney(int64_t v) {
    // The base class goes first: the record and the HUD take the resulting total from money, while
    // v only tells the HUD the size of the change.
    SmBaseController::ChangeMoney(v);
    SmData& record = SmData::Load();
    record.money = money;
    SmData::Write();
    if (ISmHud* hud = ISmHud::Find()) hud->UpdateMoney(money, v);
}

void SmPlayerController::OnMyMonsterStolen(Monster& mon) {
    // White is used when there is no map to give the rarity's colour.
    std::string hex = "FFFFFF";
    if (SmMap* map = SmMap::I()) hex = map->RarityHex(mon.Rarity());
    ISmHud::Toast("<color=\"red\">Someone is stealing your </color><color=#" + hex + ">" +
                  mon.GetGameObject().Name() + "</color>");
}

void SmPlayerController::Collect(SmMonsterSlot& slot) {
    Monster* mon = slot.CurrMonster();
    // Nothing is paid for an empty slot, for another character's slot, for a monster without
    // money, or for one that is arriving, carried or fusing. OnTriggerEnter can therefore call
    // this for whatever slot was touched.
    if (!mon || slot.Owner() != this || mon->Money() <= 0 || mon->Stage() != MonsterStage::InSlot) return;
    const int64_t amount = mon->TakeMoney();
    const float multi = SmMap::I() ? SmMap::I()->CashMulti() : 1.0f;
    // The multiplier's fraction is cut off: 7 at ×1.5 is 10.5 and pays 10. The event below logs
    // the sum before and after the multiplier, then the new balance.
    const int64_t paid = SmMoney::Mul(amount, multi);
    ChangeMoney(paid);
    SmData::OnCollectMoney(slot.Id());
    engine::EventLog::Write("collect",
                            {{"slot", slot.Id()}, {"amount", amount}, {"paid", paid}, {"money", money}});
}

int64_t SmPlayerController::CreditOfflineEarnings() {
    int64_t sum = 0;
    if (SmRoom* room = Room()) {
        for (SmMonsterSlot* slot : room->GetSlots()) {
            // The multiplier is applied once to the sum, so there is only one truncation: two
            // monsters with 3 each at ×1.5 pay 9, where paying them singly would give 4 + 4 = 8.
            if (Monster* mon = slot->CurrMonster()) sum = SmMoney::Add(sum, mon->TakeOfflineMoney());
        }
    }
    // With nothing to pay, neither the balance nor the record is written and no event is logged.
    if (sum <= 0) return 0;
    const float multi = SmMap::I() ? SmMap::I()->CashMulti() : 1.0f;
    const int64_t paid = SmMoney::Mul(sum, multi);
    ChangeMoney(paid);
    SmData::SaveMonster();
    engine::EventLog::Write("offline_earnings", {{"money", sum}, {"paid", paid}});
    return paid;
}

// ---- contact handlers ----------------------------------------------------------------------

void SmPlayerController::OnTriggerEnter(engine::Collider& other) {
    SmBaseController::OnTriggerEnter(other);
    ISmHud* hud = ISmHud::Find();
    if (other.CompareTag(SmConst::Tags::RoomGate)) {
        SmRoom* mine = Room();
        // The player's own gate is never an unlock target.
        if (mine && mine->roomGateTrigger && &other.GetGameObject() == mine->roomGateTrigger.get()) return;
        if (SmMap* map = SmMap::I()) {
            for (const auto& room : map->rooms) {
                // Only the gate of a locked room becomes the target; walking through an open
                // room's gate changes nothing on the HUD.
                if (room && room->IsLocked() && room->roomGateTrigger &&
                    room->roomGateTrigger.get() == &other.GetGameObject()) {
                    if (hud) hud->SetTargetUnlockRoom(room.get());
                    break;
                }
            }
        }
        return;
    }
    if (other.CompareTag(SmConst::Tags::Monster)) {
        if (Monster* mon = other.GetComponentInParent<Monster>(); mon && hud) hud->ShowMonsterUI(*mon);
        return;
    }
    // The tag is enough to tell whose button this is: SmRoom::Init removes it from the buttons of
    // rooms that other characters own. While the room is locked the button does nothing.
    if (Room() && !Room()->IsLocked() && other.CompareTag(SmConst::Tags::RoomLockButton)) {
        const int time = SmMap::I() ? SmMap::I()->LockBaseTime() : Excel::StealModeSetting::lockBaseTime;
        Room()->SetLock(true, time);
        ISmHud::Toast("Room locked for " + std::to_string(time) + " seconds");
        return;
    }
    if (!other.CompareTag(SmConst::Tags::Interactable)) return;
    if (auto* slot = other.GetComponentInParent<SmMonsterSlot>()) {
        // Another character's slot becomes active too, so its monster can be shown; Collect itself
        // turns down a slot the player doesn't own.
        activeSlot = slot;
        Collect(*slot);
        Monster* mon = slot->CurrMonster();
        // With empty hands the slot's monster is shown. With a monster in hand, placing is offered
        // only on an own slot that is empty or is still assigned to the carried monster, which
        // lets it be put back.
        if (mon && !Holding()) {
            if (hud) hud->ShowMonsterUI(*mon);
        } else if (Holding() && slot->Owner() == this && (!mon || mon == MonsterHolding())) {
            if (hud) hud->ShowPlaceUI(*MonsterHolding(), *slot);
        }
        return;
    }
    if (auto* cauldron = other.GetComponentInParent<Cauldron>(); cauldron && Holding()) {
        Monster* mon = MonsterHolding();
        // Only the player's own monsters go in: one being stolen stays carried.
        if (mon->Owner() != this) return;
        // The hand is emptied and the stage set before the cauldron is asked. If it refuses, the
        // stage returns to InSlot; only an accepted monster is passed on to the record.
        SetMonsterHolding(nullptr);
        mon->ChangeStage(MonsterStage::InFuse);
        if (cauldron->AddMonster(*mon)) {
            SmData::FuseMonster(*mon);
        } else {
            mon->ChangeStage(MonsterStage::InSlot);
        }
    }
}

void SmPlayerController::OnTriggerExit(engine::Collider& other) {
    ISmHud* hud = ISmHud::Find();
    if (other.CompareTag(SmConst::Tags::RoomGate)) {
        SmRoom* mine = Room();
        // Leaving another room's gate clears the unlock target and ends here. The own gate never
        // set a target, so it goes on to the slot handling below.
        if (!(mine && mine->roomGateTrigger && &other.GetGameObject() == mine->roomGateTrigger.get())) {
            if (hud) hud->SetTargetUnlockRoom(nullptr);
            return;
        }
    }
    if (other.CompareTag(SmConst::Tags::Monster) || activeSlot) {
        activeSlot = nullptr;
        if (hud) hud->HideMonsterUI();
    }
}

// ---- skin change ---------------------------------------------------------------------------

engine::SequenceHandle SmPlayerController::ChangeSkinWithFx(float delay) {
    return StartSequence(ChangeSkinSequence(delay));
}

// Plays the effect, then swaps the model CHANGE_SKIN_FX_TIME later. As a coroutine it runs across
// frames, so the old model stays in use through both waits.
engine::Sequence SmPlayerController::ChangeSkinSequence(float delay) {
    co_await engine::WaitSeconds(delay);
    // The effect object is created on first use, then moved and replayed for later changes.
    if (!changeSkinFx && changeSkinFxTemplate) changeSkinFx = engine::Instantiate(changeSkinFxTemplate);
    if (changeSkinFx) {
        changeSkinFx->GetTransform().SetPosition(GetTransform().Position());
        if (auto* fx = changeSkinFx->GetComponent<engine::ParticleEffect>()) fx->Play();
    }
    co_await engine::WaitSeconds(CHANGE_SKIN_FX_TIME);
    // The old model is remembered here because skin is overwritten below. If no new model can be
    // made, the sequence ends with the old one untouched.
    engine::Ref<CharacterSkin> old = skin;
    CharacterSkin* fresh = CreateCharacter();
    if (!fresh) co_return;
    skin = fresh;
    // The motor is handed the new model before the old one is destroyed, so it is not left working
    // with a destroyed object.
    if (Motor()) Motor()->Init(&fresh->GetGameObject());
    if (old) {
        old->DestroyPet();
        engine::DestroyImmediate(&old->GetGameObject());
    }
    // The old weapon went with the old model: the new model gets its own, so swinging and
    // carrying work as before.
    weapon = nullptr;
    weaponCollider = nullptr;
    CreateWeapon();
}

// ---- steering ------------------------------------------------------------------------------

namespace {
// Drops the height and scales the rest to length 1; the result's y is the world z. For example (3,
// 5, 4) has ground length 5 and gives (0.6, 0.8). A vector pointing straight up or down gives zero
// instead of a division by almost nothing.
Vector2 Flat(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (length < SmPlayerController::MIN_AXIS_LENGTH) return {};
    return {v.x / length, v.z / length};
}
}  // namespace

void SmPlayerController::Update() {
    Steer();
    if (engine::Input::GetButtonDown(engine::JUMP_BUTTON)) Jump();
}

void SmPlayerController::Steer() {
    SmCharacterMotor* m = Motor();
    if (!m) return;
    // The HUD's joystick has priority; the engine's stick input serves when Init found none.
    const Vector2 stick = joystick ? joystick->Direction() : engine::Input::Stick().Value();
    moveX = stick.x;
    moveZ = stick.y;
    // Looks again for the main camera whenever the reference is empty, for instance if there was
    // none yet during Init.
    if (!cameraTransform) {
        if (engine::Camera* cam = engine::Camera::Main()) cameraTransform = &cam->GetGameObject();
    }
    // Without a camera the stick follows the world axes: up is +z, right is +x.
    const Vector2 f = cameraTransform ? Flat(cameraTransform->GetTransform().Forward()) : Vector2(0, 1);
    const Vector2 r = cameraTransform ? Flat(cameraTransform->GetTransform().Right()) : Vector2(1, 0);
    if (PopupState::AnyOpen()) {
        // A zero movement is sent rather than none, so an open popup replaces the direction of the
        // previous frame.
        m->SetMovement(Vector2());
    } else {
        // Stick up follows the camera's forward, stick right its right side. With f = (1, 0) and r
        // = (0, -1), a stick of (0, 1) gives (1, 0), a walk along +x.
        m->SetMovement(Vector2(f.x * moveZ + r.x * moveX, f.y * moveZ + r.y * moveX));
    }
}
