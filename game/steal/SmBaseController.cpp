// Sections: set-up | actions | contact handler.
#include "game/steal/SmBaseController.h"

#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/skins/CharacterSkin.h"
#include "game/steal/Monster.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmMoney.h"
#include "game/steal/SmRoom.h"

// ---- set-up --------------------------------------------------------------------------------

void SmBaseController::Init(SmRoom* myRoom) {
    room = myRoom;
    motor = GetComponent<SmCharacterMotor>();
    // The spawn point doubles as the gate position. Without a room, the place where the character
    // stands now is used instead.
    roomGate = myRoom ? myRoom->StartPoint().Position() : GetTransform().Position();
    // The look has to exist before the two steps that use it: the motor is given the skin's
    // object, and CreateWeapon mounts on the skin's weaponParent.
    skin = CreateCharacter();
    if (motor) motor->Init(skin ? &skin->GetGameObject() : &GetGameObject());
    if (myRoom) myRoom->Init(this);
    CreateWeapon();
}

void SmBaseController::CreateWeapon() {
    SmMap* map = SmMap::I();
    engine::TemplateRef tmpl;
    if (map && map->smRefData) tmpl = map->smRefData->GetWeapon(SmData::Cache().weaponId);
    // Leaving here, before the old weapon is destroyed, means a missing map or template keeps the
    // current weapon in hand.
    if (!tmpl) return;
    if (weapon) engine::DestroyImmediate(weapon.get());
    engine::Transform* mount = nullptr;
    if (skin && skin->weaponParent) mount = &skin->weaponParent->GetTransform();
    if (!mount) mount = skin ? &skin->GetTransform() : &GetTransform();
    engine::GameObject* made = engine::Instantiate(tmpl, mount);
    if (!made) return;
    ArmWeaponObject(*made);
}

void SmBaseController::ArmWeaponObject(engine::GameObject& weaponObject) {
    weapon = &weaponObject;
    weaponCollider = weaponObject.GetComponentInChildren<engine::Collider>(true);
    if (!weaponCollider) return;
    weaponCollider->isTrigger = true;
    weaponCollider->GetGameObject().SetTag(SmConst::Tags::Weapon);
    weaponCollider->SetEnabled(false);
    if (auto* own = GetComponent<engine::CharacterController>())
        engine::Physics::IgnoreCollision(weaponCollider.get(), own);
    // A weapon made while a monster is being carried starts hidden, matching what
    // SetMonsterHolding does on pickup.
    weaponObject.SetActive(!Holding());
}

// ---- actions -------------------------------------------------------------------------------

void SmBaseController::DropMonster() {
    // The pointer is taken first because the next call empties monsterHolding. By the time Drop
    // runs, this character already counts as empty-handed and its weapon is shown again.
    Monster* mon = monsterHolding.get();
    SetMonsterHolding(nullptr);
    if (mon) mon->Drop();
}

void SmBaseController::ChangeMoney(int64_t v) {
    const int64_t next = SmMoney::Add(money, v);
    // A charge larger than the balance is not refused but empties it: 50 with a change of -80 is
    // stored as 0.
    money = next < 0 ? 0 : next;
}

// Keeps the motor's carrying state, the weapon's visibility and the monster's attachment in step.
// Passing null only frees the hands; placing the monster is left to the caller, through Drop or a
// change of slot and stage.
void SmBaseController::SetMonsterHolding(Monster* mon) {
    monsterHolding = mon;
    if (motor) motor->SetHolding(mon != nullptr);
    if (weapon) weapon->SetActive(mon == nullptr);
    if (mon) {
        engine::Transform* hold = holdPoint ? &holdPoint->GetTransform() : &GetTransform();
        mon->SetTransform(engine::Vector3(), engine::Quaternion::Identity(), hold);
    }
}

void SmBaseController::DoAttack() {
    if (Holding()) return;
    if (motor && motor->Attacking()) return;  // one swing at a time: the weapon is live only within it
    // A swing shorter than WEAPON_ARM_DELAY leaves its arming wait pending, and that wait would
    // switch the weapon on too early in this new swing.
    StopSequence(armHandle);
    armHandle = StartSequence(ArmWeapon());
    swingHandle = StartSequence(Swing());
}

engine::Sequence SmBaseController::ArmWeapon() {
    co_await engine::WaitSeconds(WEAPON_ARM_DELAY);
    // Attacking is checked again after the wait because the swing may have ended meanwhile. Its
    // switch-off would already have run, and the weapon would then stay live between swings.
    if (weaponCollider && motor && motor->Attacking()) weaponCollider->SetEnabled(true);
}

engine::Sequence SmBaseController::Swing() {
    if (motor) co_await motor->DoAttack();
    if (weaponCollider) weaponCollider->SetEnabled(false);
}

void SmBaseController::TeleportToMyRoom() {
    if (!room) return;
    const engine::Transform& start = room->StartPoint();
    if (motor) {
        motor->Teleport(start.Position(), start.Rotation());
    } else {
        GetTransform().SetPosition(start.Position());
        GetTransform().SetRotation(start.Rotation());
    }
}

// ---- contact handler -----------------------------------------------------------------------

void SmBaseController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(SmConst::Tags::Weapon)) {
        // Someone already down can't be hit again, so one knock-down gives one event.
        if (motor && motor->IsDead()) return;
        if (weaponCollider && &other == weaponCollider.get()) return;
        // The name is read before DropMonster, which clears the reference the event needs.
        const std::string dropped = Holding() ? MonsterHolding()->GetGameObject().Name() : std::string();
        if (Holding()) DropMonster();
        if (motor) motor->Die();
        auto* hitter = other.GetComponentInParent<SmBaseController>();
        engine::EventLog::Write("knocked_down", {{"who", DisplayName()},
                                                 {"by", hitter ? hitter->DisplayName() : std::string()},
                                                 {"dropped", dropped}});
        return;
    }
    if (!other.CompareTag(SmConst::Tags::RoomGate)) return;
    // Only the gate of its own room counts; passing through another room's gate does nothing here.
    if (room && room->roomGateTrigger && &other.GetGameObject() == room->roomGateTrigger.get()) {
        Monster* mon = monsterHolding.get();
        // A monster without an owner, or one already its own, is no theft and stays in hand.
        if (mon && mon->Owner() && mon->Owner() != this) CompleteTheft(*mon);
    }
}

void SmBaseController::CompleteTheft(Monster& monster) {
    // Read before ChangeSlot, so the log, the event and the save check all name the owner from
    // before the move.
    SmBaseController* robbed = monster.Owner();
    engine::Log::Info(DisplayName() +
                      " Steal TargetMonster Completed monster=" + monster.GetGameObject().Name() +
                      " oldOwner=" + (robbed ? robbed->DisplayName() : std::string()));
    SmMonsterSlot* target = room ? room->GetFreeMonsterSlot() : nullptr;
    monster.ChangeSlot(target);  // logs "New slot is null!" and keeps the old slot when full
    monster.ChangeStage(MonsterStage::InSlot);
    engine::EventLog::Write("theft", {{"thief", DisplayName()},
                                      {"monster", monster.GetGameObject().Name()},
                                      {"from", robbed ? robbed->DisplayName() : std::string()},
                                      {"completed", target != nullptr}});
    // A theft between two rivals is not saved; the player must be the thief or the one robbed.
    if (IsPlayer() || (robbed && robbed->IsPlayer())) SmData::SaveMonster();
    // The hands are emptied even when no slot was free. The event then has completed as false, and
    // the monster is back in the InSlot stage with its old slot.
    SetMonsterHolding(nullptr);
}
