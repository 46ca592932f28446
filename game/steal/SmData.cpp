/*
 * Changes the saved record by one pattern: fetch it with Load, edit the first entry whose slotId
 * matches, then Write. SaveMonster instead rebuilds the monster list from the live room, so
 * SetPlayerRoom has to come first. A slot without an entry is logged as an error and changes
 * nothing.
 */
#include "game/steal/SmData.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/data/LocalTicks.h"
#include "game/steal/Monster.h"
#include "game/steal/SmRoom.h"

BRAMBLE_REGISTER_RECORD(SmData)

int64_t SmData::Now() {
    return clock ? clock() : LocalTicks::Now();
}

// A monster without a slot is stored under slot 0. inFuse comes from the live stage, so a rebuild
// by SaveMonster discards flags that the stage does not confirm.
MonsterSaveData::MonsterSaveData(const Monster& monster)
    : id(monster.Id()),
      slotId(monster.Slot() ? monster.Slot()->Id() : 0),
      inFuse(monster.Stage() == MonsterStage::InFuse),
      lastTimeCollectMoney(SmData::Now()) {}

int64_t MonsterSaveData::OfflineTime() const {
    return (SmData::Now() - lastTimeCollectMoney) / LocalTicks::TICKS_PER_SECOND;
}

bool SmData::CheckOwned(int monsterReqId) const {
    for (const MonsterSaveData& entry : monsters) {
        // The id carries the variant too, so owning the Gold form 1007 does not count as owning
        // the normal form 7.
        if (entry.id == monsterReqId) return true;
    }
    return false;
}

void SmData::SetPlayerRoom(SmRoom* room) {
    pRoom = room;
}

SmRoom* SmData::PlayerRoom() {
    return pRoom.get();
}

void SmData::Write() {
    try {
        Cache().Save();
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Saving the steal record failed: ") + e.what());
    }
}

void SmData::SaveMonster() {
    SmRoom* room = pRoom.get();
    // Checked before the list is cleared, so a missing room leaves the saved monsters intact.
    if (!room) {
        engine::Log::Error("Player room is not set!");
        return;
    }
    SmData& record = Load();
    record.monsters.clear();
    for (SmMonsterSlot* slot : room->GetSlots()) {
        if (Monster* monster = slot->CurrMonster()) record.monsters.emplace_back(*monster);
    }
    Write();
}

void SmData::OnCollectMoney(int slotId) {
    SmData& record = Load();
    for (MonsterSaveData& entry : record.monsters) {
        if (entry.slotId != slotId) continue;
        entry.lastTimeCollectMoney = Now();
        Write();
        return;
    }
    engine::Log::Error("Data error: slot=" + std::to_string(slotId) + " has no monster!");
}

void SmData::FuseMonster(const Monster& mon) {
    // A monster without a slot looks for -1, not the 0 its constructor would store, so the search
    // ends in the error below.
    const int slotId = mon.Slot() ? mon.Slot()->Id() : -1;
    SmData& record = Load();
    for (MonsterSaveData& entry : record.monsters) {
        if (entry.slotId != slotId) continue;
        entry.inFuse = true;
        Write();
        return;
    }
    engine::Log::Error("Data error: slot=" + std::to_string(slotId) + " has no monster!");
}

void SmData::RemoveFuseMonster(const std::vector<engine::Ref<Monster>>& list) {
    SmData& record = Load();
    bool changed = false;
    for (const engine::Ref<Monster>& mon : list) {
        const int slotId = mon && mon->Slot() ? mon->Slot()->Id() : -1;
        bool found = false;
        for (MonsterSaveData& entry : record.monsters) {
            if (entry.slotId != slotId) continue;
            entry.inFuse = false;
            changed = found = true;
            break;
        }
        if (!found) {
            engine::Log::Error("Data error: slot=" + std::to_string(slotId) +
                               " has no monster to remove fuse state!");
        }
    }
    // One save covers the whole list, and an entry that was not found does not hold back the
    // others.
    if (changed) Write();
}
