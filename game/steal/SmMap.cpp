// Sections: set-up | the map sequence | characters | spawning | operations.
#include "game/steal/SmMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/lib/core/Fu.h"
#include "game/lib/core/Utils.h"
#include "game/steal/Monster.h"
#include "game/steal/SmAIController.h"
#include "game/steal/SmCameraManager.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmData.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"

using engine::Vector3;
using Excel::StealModeSetting;

// ---- set-up --------------------------------------------------------------------------------

void SmMap::Awake() {
    Singleton<SmMap>::Awake();
    // The base Awake can leave this object marked for destruction; such an instance must not go on
    // to set anything up.
    if (GetGameObject().IsBeingDestroyed()) return;
    // The sheets have to be in place before the rebirth row and the species lists below are read.
    // If they are already loaded, they are kept.
    if (!Excel::MonsterSheet::Data() && serializableSet) serializableSet->Init();
    // Without a row for the saved level, the members keep their defaults: multiplier 1, the plain
    // lock time and no extra slots.
    if (const Excel::RebirthSheet* row = Excel::RebirthSheet::Row(SmData::Cache().rebirthLevel)) {
        cashMulti = row->multiplier;
        lockBaseTime = StealModeSetting::lockBaseTime + row->lockBaseBonus;
        slotBonus = row->slotBonus;
    }
    // Groups species indices by rarity once, so SpawnOnce can draw a species without scanning the
    // sheet.
    rarity2ListIdx.clear();
    if (const auto& rows = Excel::MonsterSheet::Data()) {
        for (const Excel::MonsterSheet& row : *rows) rarity2ListIdx[row.rarity].push_back(row.index);
    }
    for (auto [rarity, colour] : rarityColors) {
        char hex[8];
        // Clamping keeps each channel at two hex digits, so six digits and the terminator fit the
        // buffer. For example, 0.5 becomes 127.5, rounds to 128 and prints as 80.
        auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(colour.r), channel(colour.g),
                      channel(colour.b));
        rarity2HexColor[rarity] = hex;
    }
}

void SmMap::Start() {
    StartSequence(MapSequence());
}

std::string SmMap::RarityHex(MonsterRarity rarity) const {
    auto it = rarity2HexColor.find(rarity);
    return it == rarity2HexColor.end() ? "FFFFFF" : it->second;
}

const std::vector<int>& SmMap::SpeciesOf(MonsterRarity rarity) const {
    // A static empty list gives the returned reference something lasting to point at when a rarity
    // has no species. Callers have to test for empty before drawing.
    static const std::vector<int> none;
    auto it = rarity2ListIdx.find(rarity);
    return it == rarity2ListIdx.end() ? none : it->second;
}

// ---- the map sequence ----------------------------------------------------------------------

engine::Sequence SmMap::MapSequence() {
    SmData& record = SmData::Load();
    // Only a negative amount means a new record; a player who has spent everything down to 0 gets
    // no second starting sum.
    if (record.money < 0) record.money = StealModeSetting::startMoney;
    SmData::Write();
    CreateCharacters();
    CreateStartMonsters();
    spawnMythicTimer = FIRST_MYTHIC_TIME;
    spawnTimer = StealModeSetting::spawnTime;
    spawnLegendaryTimer = StealModeSetting::spawnLegendaryTime;
    // Set after the characters and the first monsters exist, so Started() also tells that set-up
    // is complete.
    started = true;
    while (true) {
        co_await engine::WaitSeconds(1);
        Tick();
    }
}

void SmMap::Tick() {
    --spawnTimer;
    --spawnLegendaryTimer;
    --spawnMythicTimer;
    // The two rare timers keep counting on every tick but are only examined when an ordinary spawn
    // is due, so a forced rarity replaces that spawn rather than adding one.
    if (spawnTimer > 0) return;
    spawnTimer = StealModeSetting::spawnTime;
    std::optional<MonsterRarity> forced;
    // Legendary goes first; a Mythic due at the same moment keeps its expired timer and takes the
    // next spawn. With spawns every 5 s, Legendary falls on 300, 600 and 900 s, and the first
    // Mythic on 905 s, one spawn later, so they do not collide.
    if (spawnLegendaryTimer <= 0) {
        spawnLegendaryTimer = StealModeSetting::spawnLegendaryTime;
        forced = MonsterRarity::Legendary;
    } else if (spawnMythicTimer <= 0) {
        spawnMythicTimer = StealModeSetting::spawnMythicTime;
        forced = MonsterRarity::Mythic;
    }
    SpawnOnce(forced);
}

// ---- characters ----------------------------------------------------------------------------

void SmMap::CreateCharacters() {
    // Shuffles the rooms by sorting them on random keys. The first becomes the player's and the
    // following ones go to rivals, so no list position is handed out twice.
    std::vector<std::pair<float, engine::Ref<SmRoom>>> keyed;
    for (const auto& room : rooms) {
        if (room) keyed.emplace_back(engine::Random::Value(), room);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (keyed.empty()) return;
    SmRoom* mine = keyed[0].second.get();
    if (playerTemplate) {
        const engine::Transform& start = mine->StartPoint();
        engine::GameObject* go = engine::Instantiate(playerTemplate, start.Position(), start.Rotation());
        auto* made = go ? go->GetComponent<SmPlayerController>() : nullptr;
        if (made) {
            SetPlayer(made, mine);
        } else {
            engine::Log::Error("The steal player template has no SmPlayerController");
        }
    }
    if (!aiTemplate) return;
    const int count = static_cast<int>(keyed.size());
    // The lower bound is negative with a single room, in which case the loop below makes no rival.
    // The loop's own limit of i + 1 < count keeps the player's room out of reach: 8 rooms allow at
    // most 7 rivals.
    int g = engine::Random::Range(count - 2, count);
    if (rivalCount >= 0) g = std::min(rivalCount, count - 1);
    std::vector<std::string> names;
    if (fakeNames) {
        // Names are shuffled the same way and the first g are taken, so each entry of the list is
        // used at most once. Rivals beyond the end of the list are called "Rival".
        std::vector<std::pair<float, std::string>> drawn;
        for (const std::string& name : fakeNames()) drawn.emplace_back(engine::Random::Value(), name);
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < g && i < static_cast<int>(drawn.size()); ++i) names.push_back(drawn[i].second);
    }
    for (int i = 0; i < g && i + 1 < count; ++i) {
        SmRoom* room = keyed[static_cast<size_t>(i + 1)].second.get();
        const Vector3 pos = room->GetRandomPosOnSafe();
        const auto rot = engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0);
        engine::GameObject* go = engine::Instantiate(aiTemplate, pos, rot);
        // Fetched as the base controller so that a template with another kind of rival also works;
        // only a SmAIController receives its display name directly. Both naming steps come before
        // Init, so the name is already set when Init runs.
        auto* ai = go ? go->GetComponent<SmBaseController>() : nullptr;
        if (!ai) continue;
        const std::string name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "Rival";
        if (auto* rival = dynamic_cast<SmAIController*>(ai)) rival->SetDisplayName(name);
        if (nameRival) nameRival(*ai, name);
        ai->Init(room);
        ais.emplace_back(ai);
    }
}

void SmMap::SetPlayer(SmPlayerController* controller, SmRoom* room) {
    player = controller;
    // A null controller just clears the player; the room registered with SmData and the camera's
    // target stay as they were.
    if (!controller) return;
    // Registered before Init because SmData::SaveMonster refuses to save without a player room.
    SmData::SetPlayerRoom(room);
    controller->Init(room);
    if (SmCameraManager* cam = SmCameraManager::I()) cam->SetTarget(controller->Motor());
}

// ---- spawning ------------------------------------------------------------------------------

void SmMap::CreateStartMonsters() {
    if (!inPos || !outPos) return;
    const Vector3 a = inPos->GetTransform().Position(), b = outPos->GetTransform().Position();
    const float d = (b - a).Magnitude();
    // One monster per full 10 units of catwalk. A 45-unit walk gets 4, at 0, 11.25, 22.5 and 33.75
    // units: dividing by the count leaves the far end empty. A walk shorter than 10 units starts
    // with none.
    startFreeMonster = static_cast<int>(std::floor(d / CATWALK_SPACING));
    for (int i = 0; i < startFreeMonster; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(startFreeMonster), 0.0f, 1.0f);
        SpawnOnce(std::nullopt, a + (b - a) * t);
    }
}

MonsterRarity SmMap::RandomRarity() {
    const auto& rows = Excel::CatwalkRateSheet::Data();
    if (!rows) return MonsterRarity::Common;
    // A negative total means the weights have not been summed yet. The sum is kept afterwards, so
    // rates changed later would not be reflected in it.
    if (totalRandomRarityWeights < 0) {
        totalRandomRarityWeights = 0;
        for (const auto& row : *rows) totalRandomRarityWeights += row.rate;
    }
    // Weighted draw: each row takes its rate off v, and the row that brings it to zero or below
    // wins. With rates 70 and 30, a start of 80 drops to 10, then to -20, picking the second row.
    // The rates need not add up to 1 or 100. Should rounding leave a remainder after the last row,
    // Common is returned.
    float v = engine::Random::Value() * totalRandomRarityWeights;
    for (const auto& row : *rows) {
        v -= row.rate;
        if (v <= 0) return row.rarity;
    }
    return MonsterRarity::Common;
}

MonsterVariant SmMap::PickRandomVariant() {
    // One draw is split into adjacent bands, Diamond first, then Gold. Were the rates 0.1 and 0.2,
    // values below 0.1 would give Diamond, values from there to 0.3 Gold, and the rest Normal.
    const float r = engine::Random::Value();
    if (r < StealModeSetting::diamondRate) return MonsterVariant::Diamond;
    if (r < StealModeSetting::diamondRate + StealModeSetting::goldRate) return MonsterVariant::Gold;
    return MonsterVariant::Normal;
}

Monster* SmMap::SpawnOnce(std::optional<MonsterRarity> forced, std::optional<Vector3> position) {
    const MonsterRarity rarity = forced ? *forced : RandomRarity();
    const std::vector<int>& species = SpeciesOf(rarity);
    if (species.empty() || !smRefData) {
        engine::Log::Error("No species of rarity " + RarityName(rarity) + " to spawn");
        return nullptr;
    }
    const int index = Bramble::Utils::GetRandom(species);
    const MonsterVariant variant = PickRandomVariant();
    // An explicit position wins, then the catwalk's head, then the origin if the scene names no
    // head.
    const Vector3 at = position ? *position : (inPos ? inPos->GetTransform().Position() : Vector3());
    Monster* monster =
        Monster::Create(smRefData->GetMonster(index, variant), at, engine::Quaternion::Identity(),
                        monsterContainer ? &monsterContainer->GetTransform() : nullptr);
    if (!monster) return nullptr;
    if (outPos) monster->SetMoveTarget(outPos->GetTransform().Position());
    freeMonsters.emplace_back(monster);
    // The expected ceiling is the starting number plus the one just added. Exceeding it is only
    // logged; the monster stays in the list and is still returned.
    if (static_cast<int>(freeMonsters.size()) > startFreeMonster + 1)
        engine::Log::Error("Too many free monsters spawned!");
    engine::EventLog::Write("monster_spawn", {{"monster", monster->GetGameObject().Name()},
                                              {"id", monster->Id()},
                                              {"rarity", RarityName(rarity)},
                                              {"forced", forced.has_value()}});
    return monster;
}

// ---- operations ----------------------------------------------------------------------------

void SmMap::RemoveFree(Monster* monster) {
    // Also drops references whose monster is gone, so the list is tidied whenever any monster
    // leaves it.
    freeMonsters.erase(
        std::remove_if(freeMonsters.begin(), freeMonsters.end(),
                       [&](const engine::Ref<Monster>& m) { return !m || m.get() == monster; }),
        freeMonsters.end());
}

Monster* SmMap::CreateMonster(int idx, MonsterVariant variant, SmMonsterSlot* slot) {
    if (!smRefData || !slot) {
        if (!slot) engine::Log::Error("New slot is null!");
        return nullptr;
    }
    // The display point, where the slot has one, sets the pose; otherwise the slot's own transform
    // does.
    const engine::Transform& at =
        slot->monsterDisplay ? slot->monsterDisplay->GetTransform() : slot->GetTransform();
    Monster* monster = Monster::Create(smRefData->GetMonster(idx, variant), at.Position(), at.Rotation(),
                                       monsterContainer ? &monsterContainer->GetTransform() : nullptr);
    if (!monster) return nullptr;
    monster->ChangeSlot(slot);
    // ChangeSlot's outcome is read back from the monster, and the stage changes to InSlot only
    // once the slot is confirmed.
    if (monster->Slot() != slot) {
        // The saved slot is not usable (taken or closed): the monster has nowhere to stand.
        monster->Destroy();
        return nullptr;
    }
    monster->ChangeStage(MonsterStage::InSlot);
    return monster;
}

Monster* SmMap::CreateMonster(const MonsterSaveData& monData, SmBaseController& owner) {
    // Splits the saved id into species and variant: 2012 is the Diamond form of species 12.
    const auto [index, variant] = Monster::GetIndexAndVariantFromId(monData.id);
    SmRoom* room = owner.Room();
    SmMonsterSlot* slot = room ? room->GetSlot(monData.slotId) : nullptr;
    if (!slot || slot->HasMonster()) {
        // The saved slot is closed or taken: the monster takes the first free one rather than
        // being lost.
        engine::Log::Error("New slot is null!");
        // With no room or no free slot the result is null and nothing is created. The saved entry
        // is not altered here, so it still names its old slot.
        slot = room ? room->GetFreeMonsterSlot() : nullptr;
        if (!slot) return nullptr;
    }
    return CreateMonster(index, variant, slot);
}

SmRoom* SmMap::GetNearestStealableRoom(const SmBaseController& smAI) const {
    SmRoom* mine = player ? player->Room() : nullptr;
    // The player's room is preferred whenever it can be robbed, however far away it is. Distance
    // matters only among the remaining rooms.
    if (mine && mine->Stealable()) return mine;
    SmRoom* best = nullptr;
    float bestSqr = 0;
    const Vector3 from = smAI.GetTransform().Position();
    for (const auto& room : rooms) {
        if (!room || room->Owner() == &smAI || !room->Stealable()) continue;
        // Squared ground distance is enough for comparing and ignores height. On a tie the earlier
        // room in the list stays, and null is returned if no room qualifies.
        const float d = Bramble::Fu::XZSqr(from, room->GetTransform().Position());
        if (!best || d < bestSqr) {
            best = room.get();
            bestSqr = d;
        }
    }
    return best;
}
