/*
 * Turns rarities and variants into display text, installs the authored sheet rows as the tables
 * that lookups read, and picks templates and icons from per-variant lists. Without an installed
 * table, RebirthSheet::Row returns null and Count returns 0, so SerializableSet::Init has to come
 * before rebirth lookups. Row and the SmRefData getters clamp an index that is out of range to the
 * nearest entry instead of failing.
 */
#include "game/steal/SmSheets.h"

#include <algorithm>
#include <memory>

std::string RarityName(MonsterRarity rarity) {
    switch (rarity) {
        case MonsterRarity::Common:
            return "Common";
        case MonsterRarity::Rare:
            return "Rare";
        case MonsterRarity::Epic:
            return "Epic";
        case MonsterRarity::Legendary:
            return "Legendary";
        case MonsterRarity::Mythic:
            return "Mythic";
    }
    // Reached only by a value outside the enumeration: a cast 7 gives "7". Leaving out a default
    // case lets compilers warn when a new enumerator has no name here.
    return std::to_string(static_cast<int>(rarity));
}

std::string VariantName(MonsterVariant variant) {
    switch (variant) {
        case MonsterVariant::Normal:
            return "Normal";
        case MonsterVariant::Gold:
            return "Gold";
        case MonsterVariant::Diamond:
            return "Diamond";
    }
    return std::to_string(static_cast<int>(variant));
}

namespace Excel {

const RebirthSheet* RebirthSheet::Row(int level) {
    const Table& rows = Data();
    if (!rows || rows->empty()) return nullptr;
    const int last = static_cast<int>(rows->size()) - 1;
    // With 4 rows, level 9 reads row 3 and level -2 reads row 0. The pointer leads into the
    // table's own storage, so it lasts no longer than that table.
    return &(*rows)[static_cast<size_t>(std::clamp(level, 0, last))];
}

int RebirthSheet::Count() {
    const Table& rows = Data();
    return rows ? static_cast<int>(rows->size()) : 0;
}

}  // namespace Excel

void SerializableSet::Init() const {
    // Each table gets its own copy of the rows, so later edits to this asset's vectors don't reach
    // the tables unless Init runs again.
    Excel::MonsterSheet::Init(std::make_shared<std::vector<Excel::MonsterSheet>>(Monsters));
    Excel::RebirthSheet::Init(std::make_shared<std::vector<Excel::RebirthSheet>>(Rebirths));
    Excel::CatwalkRateSheet::Init(std::make_shared<std::vector<Excel::CatwalkRateSheet>>(CatwalkRates));
}

namespace {

template <class T>
T At(const std::vector<T>& list, int index) {
    // Must precede the clamp: an empty list would make the upper bound -1, below the lower bound
    // 0, which std::clamp doesn't allow.
    if (list.empty()) return T();
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

engine::TemplateRef SmRefData::GetMonster(int index, MonsterVariant variant) const {
    switch (variant) {
        case MonsterVariant::Diamond:
            return At(diamondMonsters, index);
        case MonsterVariant::Gold:
            return At(goldMonsters, index);
        default:
            return At(normalMonsters, index);
    }
}

std::string SmRefData::GetMonsterIcon(int idx, MonsterVariant variant) const {
    switch (variant) {
        case MonsterVariant::Diamond:
            return At(iconDiamondMonsters, idx);
        case MonsterVariant::Gold:
            return At(iconGoldMonsters, idx);
        default:
            return At(iconNormalMonsters, idx);
    }
}

engine::TemplateRef SmRefData::GetWeapon(int id) const {
    return At(weapons, id);
}
