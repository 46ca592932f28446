#pragma once
// The steal mode's saved record: money, rebirth level, weapon, tutorial progress and the
// monsters standing in the player's room. The static operations load the record, change it and
// save it at once, so a kill at any moment loses at most the action in progress.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/lib/store/BaseData.h"

class Monster;
class SmRoom;

class MonsterSaveData {
public:
    int id = 0;      // species index + 1000 Gold / + 2000 Diamond
    int slotId = 0;  // floor × 100 + slot
    bool inFuse = false;
    int64_t lastTimeCollectMoney = 0;  // local clock ticks (100 ns since 0001-01-01)

    BRAMBLE_FIELDS(id, slotId, inFuse, lastTimeCollectMoney)

    MonsterSaveData() = default;
    explicit MonsterSaveData(const Monster& monster);

    // Whole seconds since lastTimeCollectMoney, truncated toward zero; negative when the clock
    // was set back since.
    int64_t OfflineTime() const;
};

class SmData : public Bramble::BaseData<SmData> {
public:
    static constexpr const char* CLASS_NAME = "SmData";
    static constexpr int TUTORIAL_LAST_STEP = 3;

    int64_t money = -1;  // negative: never set
    int rebirthLevel = 0;
    int weaponId = 0;
    int tutorialStep = 0;
    int64_t fuseStartTime = 0;  // kept, never read
    std::vector<MonsterSaveData> monsters;

    BRAMBLE_FIELDS(money, rebirthLevel, weaponId, tutorialStep, fuseStartTime, monsters)

    // The local clock in ticks; tests replace it.
    static inline std::function<int64_t()> clock;
    static int64_t Now();

    bool TutorialCompleted() const { return tutorialStep > TUTORIAL_LAST_STEP; }
    bool CheckOwned(int monsterReqId) const;

    static void SetPlayerRoom(SmRoom* room);
    static SmRoom* PlayerRoom();
    // Rewrites `monsters` from the player's room, every entry stamped now, and saves.
    static void SaveMonster();
    static void OnCollectMoney(int slotId);
    static void FuseMonster(const Monster& mon);
    static void RemoveFuseMonster(const std::vector<engine::Ref<Monster>>& monsters);
    // Saves the current record, logging a disk failure instead of throwing into the frame.
    static void Write();

private:
    static inline engine::Ref<SmRoom> pRoom;
};
