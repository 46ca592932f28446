#pragma once
// A character's base: floors of display slots, a gate through which stolen monsters are carried
// in, a lock button, and a lock door per floor that only the owner passes while the room is
// locked. A locked room cannot be robbed; a room with two thieves on record waits until it next
// locks or unlocks.
//
// Sections: the parts (door, lock button, slot, floor) | the room.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class Monster;
class SmBaseController;
class WorldLabelFollower;

// ---- the parts -----------------------------------------------------------------------------

// A wall on one floor's way in, standing only while the room is locked; its owner walks through.
class SmAuthDoor : public engine::Component {
public:
    engine::Ref<SmBaseController> owner;
    void SetOwner(SmBaseController* ownerController);
    bool Standing() const { return GetGameObject().ActiveSelf(); }
};

class SmLockButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> red;    // locked light
    engine::Ref<engine::GameObject> green;  // unlocked light
    engine::Ref<engine::GameObject> textPos;
    engine::Ref<engine::Collider> col;  // the trigger, tagged "RoomLockButton"
    engine::Ref<WorldLabelFollower> timeText;

    void DisableTrigger();
    void SetLock(bool isLock);
    void SetTimeText(int time);
};

class SmMonsterSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> textDisplay;
    engine::Ref<engine::GameObject> monsterDisplay;
    engine::Ref<WorldLabelFollower> text;

    int Id() const { return id; }
    SmBaseController* Owner() const { return owner.get(); }
    Monster* CurrMonster() const { return currMonster.get(); }
    bool HasMonster() const { return static_cast<bool>(currMonster); }
    bool Stealable() const;

    void Init(SmBaseController* owner, int floorIdx, int idx);
    void SetMonster(Monster* monster);
    void Occupy(Monster& monster);
    void RefeshInfoText();
    // The info label's text for the monster's stage (empty when unchanged); a slot of the
    // player's room only.
    static std::string InfoText(const Monster& monster, const std::string& current);

    void OnDestroy() override;

private:
    int id = 0;
    engine::Ref<SmBaseController> owner;
    engine::Ref<Monster> currMonster;
};

class SmFloor : public engine::Component {
public:
    std::vector<engine::Ref<SmMonsterSlot>> slots;
    engine::Ref<SmAuthDoor> lockDoor;

    // A negative maxSlotNumber keeps every slot.
    void Init(SmBaseController* owner, int floorIdx, int maxSlotNumber);
    void SetLock(bool isLock);
};

// ---- the room ------------------------------------------------------------------------------

class SmRoom : public engine::Component {
public:
    static constexpr int MAX_THIEF_NUMBER = 2;
    static constexpr const char* PLAYER_ROOM_NAME = "<color=\"green\">YOUR BASE</color>";

    // --- set in the scene ---
    std::vector<engine::Ref<SmFloor>> floors;
    std::string roomName;
    engine::Ref<engine::GameObject> roomGateTrigger;
    engine::Ref<SmLockButton> lockButton;
    engine::Ref<engine::BoxCollider> roomBoxBounds;
    engine::Ref<engine::GameObject> startPointAndSafeRange;
    engine::Ref<engine::GameObject> waitForStealRange;
    engine::Ref<engine::GameObject> nameDisplay;  // where the room's name floats; may be none

    // --- state ---
    SmBaseController* Owner() const { return owner.get(); }
    int MaxFloorIdx() const { return maxFloorIdx; }
    const std::vector<engine::Ref<SmBaseController>>& CurrThieves() const { return currThieves; }
    // A rival that sets out to rob this room (the list empties when the room locks or unlocks).
    void AddThief(SmBaseController& thief);
    bool IsLocked() const { return doorLockRemain > 0; }
    int LockRemain() const { return doorLockRemain; }
    engine::Transform& StartPoint() const;
    engine::Vector3 LockButtonPos() const;
    bool Stealable() const;

    void Init(SmBaseController* owner);
    void SetLock(bool isLock, int time);
    void SetMaxFloor(int idx);
    SmMonsterSlot* GetFreeMonsterSlot() const;
    SmMonsterSlot* GetSlot(int id) const;
    std::vector<SmMonsterSlot*> GetSlots() const;
    std::vector<int> GetRandomSlotId(int number) const;
    int64_t GetTotalMonsterPrice() const;
    bool IsPosInRoom(const engine::Vector3& pos) const;
    engine::Vector3 GetRandomPosOnSafe();
    engine::Vector3 GetRandomPosForSteal();
    bool IsPlayerRoom() const;
    std::vector<SmAuthDoor*> Doors() const;
    // The name over the room, with the count of thieves on record while there are any.
    std::string NameLabelText() const;

private:
    struct Zone {
        engine::Vector3 centre, half;
    };
    engine::Ref<SmBaseController> owner;
    int maxFloorIdx = 0;
    std::vector<engine::Ref<SmBaseController>> currThieves;
    std::vector<std::pair<int, engine::Ref<SmMonsterSlot>>> id2ActiveSlot;
    engine::Vector2 roomZoneXZMax, roomZoneXZMin;
    int doorLockRemain = -1;
    engine::SequenceHandle countdownUnlockSequence;
    std::vector<Zone> safeZones, stealZones;
    engine::Ref<WorldLabelFollower> multiLabel, nameLabel;

    engine::Sequence Countdown();
    void RefreshNameLabel();
    static std::vector<Zone> BuildZones(engine::GameObject* holder);
    static engine::Vector3 RandomIn(const std::vector<Zone>& zones);
};
