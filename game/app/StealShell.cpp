/*
 * Builds the steal mode's part of the state dump and sets the hooks the mode needs from the
 * parkour side. StealDumpSection reads the live map, its rooms, rivals and free monsters, and the
 * saved SmData record, and copies what it finds into a tree of plain values through the small
 * entry builders above it. Nothing in the game is changed by a dump. InstallStealShell registers
 * that function and also adds the steal invariants.
 */
#include "game/app/StealShell.h"

#include "engine/automation/AutomationDriver.h"
#include "game/app/StealInvariants.h"
#include "game/parkour/ai/BaseAIController.h"
#include "game/parkour/ai/FakeNames.h"
#include "game/steal/Monster.h"
#include "game/steal/SmAIController.h"
#include "game/steal/SmBaseController.h"
#include "game/steal/SmCameraManager.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"

using Obj = engine::Value::Object;
using Arr = engine::Value::Array;

namespace {

engine::Value MonsterEntry(const Monster& m) {
    return Obj{{"name", m.GetGameObject().Name()},
               {"id", m.Id()},
               {"stage", StageName(m.Stage())},
               {"money", m.Money()},
               {"offline", m.OfflineMoney()}};
}

engine::Value RoomEntry(const SmRoom& room) {
    Arr thieves;
    for (const auto& thief : room.CurrThieves()) {
        if (thief) thieves.push_back(thief->DisplayName());
    }
    Arr slots;
    for (SmMonsterSlot* slot : room.GetSlots()) {
        Obj entry{{"id", slot->Id()}};
        // An empty slot keeps its id but has no "monster" key, so a reader must test for the key.
        if (Monster* m = slot->CurrMonster()) entry.Set("monster", MonsterEntry(*m));
        slots.push_back(std::move(entry));
    }
    // An unowned room shows an empty owner name.
    const std::string owner = room.Owner() ? room.Owner()->DisplayName() : "";
    return Obj{{"name", room.GetGameObject().Name()}, {"owner", owner},     {"locked", room.IsLocked()},
               {"lockRemain", room.LockRemain()},     {"thieves", thieves}, {"slots", slots}};
}

// Missing links (no room, nothing carried) become empty text, so a rival's entry has the same keys
// in each dump.
engine::Value RivalEntry(const SmAIController& ai) {
    const engine::Vector3 at = ai.GetTransform().Position();
    const Monster* carried = ai.MonsterHolding();
    return Obj{
        {"name", ai.DisplayName()},          {"room", ai.Room() ? ai.Room()->GetGameObject().Name() : ""},
        {"type", AITypeName(ai.Type())},     {"money", ai.Money()},
        {"task", TaskName(ai.CurrTask())},   {"target", ai.TargetName()},
        {"position", Arr{at.x, at.y, at.z}}, {"carrying", carried ? carried->GetGameObject().Name() : ""},
        {"stuckSeconds", ai.StuckTime()}};
}

}  // namespace

engine::Value StealDumpSection() {
    SmMap* map = SmMap::I();
    if (!map) return {};
    const SmData& record = SmData::Cache();
    Arr rooms;
    for (const auto& room : map->rooms) {
        if (room) rooms.push_back(RoomEntry(*room));
    }
    Arr rivals;
    for (const auto& ai : map->AIs()) {
        // The cast gives null for an empty reference as well as for another kind of AI, so both
        // are left out.
        if (const auto* rival = dynamic_cast<const SmAIController*>(ai.get()))
            rivals.push_back(RivalEntry(*rival));
    }
    Arr free;
    for (const auto& m : map->FreeMonsters()) {
        if (m) free.push_back(MonsterEntry(*m));
    }
    // The live player's money comes first; the saved record answers only when the map has no
    // player.
    const int64_t money = map->Player() ? map->Player()->Money() : record.money;
    // Without a player, position, room and holding are absent rather than empty.
    Obj player;
    if (SmPlayerController* p = map->Player()) {
        const engine::Vector3 at = p->GetTransform().Position();
        const std::string holding = p->MonsterHolding() ? p->MonsterHolding()->GetGameObject().Name() : "";
        player.Set("position", Arr{at.x, at.y, at.z});
        player.Set("room", p->Room() ? p->Room()->GetGameObject().Name() : "");
        player.Set("holding", holding);
    }
    // Set apart from the player's fields, so the yaw appears whenever there is a camera manager,
    // even with no player.
    if (SmCameraManager* cam = SmCameraManager::I()) player.Set("cameraYaw", cam->Yaw());
    return Obj{{"money", money},
               {"player", std::move(player)},
               {"rebirthLevel", record.rebirthLevel},
               {"tutorialStep", record.tutorialStep},
               {"cashMulti", map->CashMulti()},
               {"timers", Obj{{"spawn", map->SpawnTimer()},
                              {"legendary", map->SpawnLegendaryTimer()},
                              {"mythic", map->SpawnMythicTimer()}}},
               {"rooms", rooms},
               {"rivals", rivals},
               {"freeMonsters", free}};
}

void InstallStealShell() {
    // The written return type matters: a deduced one would drop the reference and return a copy of
    // the list.
    SmMap::fakeNames = []() -> const std::vector<std::string>& { return FakeNames::Names(); };
    SmAIController::randomLook = [](engine::Transform& parent) {
        return BaseAIController::CreateRandomCharacter(parent);
    };
    // The function itself is registered, not a value, so the section is built from the state at
    // the time of the dump.
    engine::AutomationDriver::SetDumpSection("steal", StealDumpSection);
    InstallStealInvariants();
}
