#pragma once
// What every character of the steal mode shares, the player and the rivals alike: its room,
// money, weapon, carrying a monster, the knock-down by a weapon hit and the completion of a
// theft at its own gate. The rivals' controller adds a navigation agent and tasks on top;
// the hooks it needs (OnTargetRoomLocked, OnMyMonsterStolen) are virtual here.
//
// Sections: state | set-up | actions | rival hooks | engine hooks.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"

namespace engine {
class Collider;
}
class CharacterSkin;
class Monster;
class SmCharacterMotor;
class SmRoom;

class SmBaseController : public engine::Component {
public:
    static constexpr float WEAPON_ARM_DELAY = 0.25f;  // s into a swing before the weapon is live

    // --- state ---
    engine::Ref<engine::GameObject> holdPoint;  // where a carried monster hangs (set on the template)
    engine::Ref<CharacterSkin> skin;
    engine::Ref<engine::GameObject> weapon;
    engine::Ref<engine::Collider> weaponCollider;

    virtual bool IsPlayer() const { return false; }
    virtual std::string DisplayName() const = 0;
    SmCharacterMotor* Motor() const { return motor; }
    int64_t Money() const { return money; }
    SmRoom* Room() const { return room.get(); }
    engine::Vector3 RoomGate() const { return roomGate; }
    Monster* MonsterHolding() const { return monsterHolding.get(); }
    bool Holding() const { return static_cast<bool>(monsterHolding); }

    // --- set-up ---
    virtual void Init(SmRoom* room);
    void CreateWeapon();

    // --- actions ---
    void DropMonster();
    virtual void ChangeMoney(int64_t v);
    void SetMonsterHolding(Monster* mon);
    void DoAttack();
    virtual void TeleportToMyRoom();

    // --- rival hooks ---
    virtual void OnMyMonsterStolen(Monster&) {}
    // The room this character set out to rob has locked.
    virtual void OnTargetRoomLocked(SmRoom&) {}

    // --- engine hooks ---
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider&) override {}

    // Makes the object this character's weapon: its collider becomes a trigger tagged "Weapon",
    // kept off until a swing, that never hits its owner.
    void ArmWeaponObject(engine::GameObject& weaponObject);

protected:
    virtual CharacterSkin* CreateCharacter() = 0;
    int64_t money = 0;

private:
    engine::Ref<SmRoom> room;
    engine::Vector3 roomGate;
    engine::Ref<Monster> monsterHolding;
    SmCharacterMotor* motor = nullptr;
    engine::SequenceHandle armHandle, swingHandle;

    engine::Sequence ArmWeapon();
    engine::Sequence Swing();
    void CompleteTheft(Monster& monster);
};
