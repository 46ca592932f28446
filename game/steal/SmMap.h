#pragma once
// The steal mode while its scene is open: installs the sheets and the rebirth level's values,
// puts the player and the rivals into shuffled rooms, fills the catwalk, then spawns a monster
// at the catwalk's head every 5 seconds, forcing a Legendary every 300 and a Mythic every 900.
// It also answers which room a rival should rob and creates monsters straight into slots.
//
// Sections: scene fields | state | operations | spawning | engine hooks.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/lib/core/EnumResource.h"
#include "game/lib/core/Singleton.h"
#include "game/steal/SmSheets.h"

class Monster;
class MonsterSaveData;
class SmBaseController;
class SmMonsterSlot;
class SmPlayerController;
class SmRoom;

class SmMap : public Bramble::Singleton<SmMap> {
public:
    static constexpr int FIRST_MYTHIC_TIME = 905;  // s to the first forced Mythic
    static constexpr float CATWALK_SPACING = 10;   // units of catwalk per starting monster

    // --- scene fields ---
    engine::AssetRef<SmRefData> smRefData;
    std::vector<engine::Ref<SmRoom>> rooms;
    engine::AssetRef<SerializableSet> serializableSet;
    engine::TemplateRef playerTemplate;
    engine::TemplateRef aiTemplate;  // the rivals (SmAIController); none: their rooms stay without owner
    engine::Ref<engine::GameObject> monsterContainer;
    engine::Ref<engine::GameObject> inPos;
    engine::Ref<engine::GameObject> outPos;
    Bramble::EnumResource<MonsterRarity, engine::Color> rarityColors;

    // The made-up names the rivals draw from; set by the shell.
    static inline std::function<const std::vector<std::string>&()> fakeNames;
    // Called when the rivals are made, one per rival, after a SmAIController got its name (a
    // stand-in rival of a test names itself here).
    static inline std::function<void(SmBaseController& rival, const std::string& name)> nameRival;
    // How many rivals the map makes, instead of its own draw (benchmarks); negative: its own.
    // At most one per room besides the player's.
    static inline int rivalCount = -1;

    // --- state ---
    SmPlayerController* Player() const { return player.get(); }
    const std::vector<engine::Ref<SmBaseController>>& AIs() const { return ais; }
    const std::vector<engine::Ref<Monster>>& FreeMonsters() const { return freeMonsters; }
    int SpawnTimer() const { return spawnTimer; }
    int SpawnLegendaryTimer() const { return spawnLegendaryTimer; }
    int SpawnMythicTimer() const { return spawnMythicTimer; }
    float CashMulti() const { return cashMulti; }
    int LockBaseTime() const { return lockBaseTime; }
    int SlotBonus() const { return slotBonus; }
    int StartFreeMonster() const { return startFreeMonster; }
    bool Started() const { return started; }
    // "RRGGBB" of a rarity.
    std::string RarityHex(MonsterRarity rarity) const;
    const std::vector<int>& SpeciesOf(MonsterRarity rarity) const;

    // --- operations ---
    Monster* CreateMonster(int idx, MonsterVariant variant, SmMonsterSlot* slot);
    Monster* CreateMonster(const MonsterSaveData& monData, SmBaseController& owner);
    SmRoom* GetNearestStealableRoom(const SmBaseController& smAI) const;
    void RemoveFree(Monster* monster);
    // Makes `controller` the map's player in `room` (the map's own set-up does this; tests and
    // tools that place the player themselves too).
    void SetPlayer(SmPlayerController* controller, SmRoom* room);
    // The map's one-second tick, as the clock runs it (tests drive it directly too).
    void Tick();

    // --- spawning ---
    MonsterRarity RandomRarity();
    static MonsterVariant PickRandomVariant();
    Monster* SpawnOnce(std::optional<MonsterRarity> forced = std::nullopt,
                       std::optional<engine::Vector3> position = std::nullopt);

    // --- engine hooks ---
    void Awake() override;
    void Start() override;

private:
    engine::Ref<SmPlayerController> player;
    std::vector<engine::Ref<SmBaseController>> ais;
    std::map<MonsterRarity, std::vector<int>> rarity2ListIdx;
    std::map<MonsterRarity, std::string> rarity2HexColor;
    std::vector<engine::Ref<Monster>> freeMonsters;
    int spawnTimer = Excel::StealModeSetting::spawnTime;
    int spawnLegendaryTimer = Excel::StealModeSetting::spawnLegendaryTime;
    int spawnMythicTimer = FIRST_MYTHIC_TIME;
    float cashMulti = 1;
    int lockBaseTime = Excel::StealModeSetting::lockBaseTime;
    int slotBonus = 0;
    int startFreeMonster = 0;
    float totalRandomRarityWeights = -1;
    bool started = false;

    engine::Sequence MapSequence();
    void CreateCharacters();
    void CreateStartMonsters();
};
