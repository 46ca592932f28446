#pragma once
// The steal mode's vocabulary and design data: the rarity and variant enumerations, the fixed
// economy (StealModeSetting), the three sheet row classes, the data asset that installs their
// tables (SerializableSet), the asset naming the templates and icons (SmRefData) and the object
// tags the mode's contact handlers test.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/ui/Sprite.h"
#include "game/lib/core/EnumValues.h"
#include "game/lib/sheets/BaseSheet.h"

enum class MonsterRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Mythic = 4 };
BRAMBLE_ENUM_VALUES(MonsterRarity, Common, Rare, Epic, Legendary, Mythic)

enum class MonsterVariant { Normal = 0, Gold = 1, Diamond = 2 };
BRAMBLE_ENUM_VALUES(MonsterVariant, Normal, Gold, Diamond)

// "Common" ... "Mythic"; "Normal", "Gold", "Diamond" (shown to the player).
std::string RarityName(MonsterRarity rarity);
std::string VariantName(MonsterVariant variant);

namespace Excel {

struct StealModeSetting {
    static constexpr int64_t startMoney = 500;
    static constexpr int64_t rewardAdsMoney = 50000;
    static constexpr float goldBuyCostMulti = 1.25f;
    static constexpr float diamondBuyCostMulti = 1.5f;
    static constexpr float goldRate = 0.25f;
    static constexpr float diamondRate = 0.1f;
    static constexpr float sellPriceRate = 0.5f;
    static constexpr int spawnTime = 5;             // s between two catwalk spawns
    static constexpr int spawnMythicTime = 900;     // s between two forced Mythic spawns
    static constexpr int spawnLegendaryTime = 300;  // s between two forced Legendary spawns
    static constexpr int lockBaseTime = 60;         // s
    static constexpr int maxOnlineEarningTime = 1800;
    static constexpr int maxOfflineEarningTime = 1800;
    static constexpr float moveSpeed = 2.0f;  // no reader: Monster::MOVE_SPEED walks
};

class MonsterSheet : public Gridmill::BaseSheet<MonsterSheet> {
public:
    GRIDMILL_SHEET_NAME(MonsterSheet)
    int index = 0;
    std::string name;
    MonsterRarity rarity = MonsterRarity::Common;
    int64_t buy = 0;      // price of the Normal variant
    int64_t revenue = 0;  // money per second in the player's slot
};

class RebirthSheet : public Gridmill::BaseSheet<RebirthSheet> {
public:
    GRIDMILL_SHEET_NAME(RebirthSheet)
    int level = 0;
    int64_t requiredCash = 0;
    std::vector<int> requiredMonsters;  // monster ids
    float multiplier = 1;
    int64_t cashBonus = 0;
    int lockBaseBonus = 0;  // s added to lockBaseTime
    int slotBonus = 0;      // usable slots of each upper floor

    // The row of a rebirth level clamped into the table; null without a table.
    static const RebirthSheet* Row(int level);
    static int Count();
};

class CatwalkRateSheet : public Gridmill::BaseSheet<CatwalkRateSheet> {
public:
    GRIDMILL_SHEET_NAME(CatwalkRateSheet)
    MonsterRarity rarity = MonsterRarity::Common;
    float rate = 0;  // relative weight
};

}  // namespace Excel

// The rows of the three sheets as authored; Init installs them as the sheet tables.
class SerializableSet {
public:
    std::vector<Excel::MonsterSheet> Monsters;
    std::vector<Excel::RebirthSheet> Rebirths;
    std::vector<Excel::CatwalkRateSheet> CatwalkRates;

    // Monsters, then Rebirths, then CatwalkRates; an empty array leaves its table as it was.
    void Init() const;
};

class SmRefData {
public:
    std::vector<engine::TemplateRef> normalMonsters;
    std::vector<engine::TemplateRef> goldMonsters;
    std::vector<engine::TemplateRef> diamondMonsters;
    std::vector<engine::TemplateRef> weapons;
    std::vector<std::string> iconNormalMonsters;  // picture names (content/textures)
    std::vector<std::string> iconGoldMonsters;
    std::vector<std::string> iconDiamondMonsters;
    std::vector<std::string> iconWeapons;  // no reader in the mode

    int TotalMonsters() const { return static_cast<int>(normalMonsters.size()); }
    // The variant's list at `index` clamped into it; an undeclared variant reads Normal. An
    // empty list gives an empty reference.
    engine::TemplateRef GetMonster(int index, MonsterVariant variant) const;
    std::string GetMonsterIcon(int idx, MonsterVariant variant) const;
    engine::TemplateRef GetWeapon(int id) const;
};

struct SmConst {
    struct Tags {
        static constexpr const char* Monster = "Monster";
        static constexpr const char* Weapon = "Weapon";
        static constexpr const char* RoomLockButton = "RoomLockButton";
        static constexpr const char* RoomGate = "RoomGate";
        static constexpr const char* Interactable = "Interactable";
        static constexpr const char* Untagged = "Untagged";
    };
};
