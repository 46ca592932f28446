/*
 * Tests the saved record against the sheet row of the next level and, if it passes, overwrites
 * level, money and monsters in one write. Rebirth runs Check itself, so callers need no check
 * beforehand, and a refusal leaves the record unchanged.
 */
#include "game/steal/SmRebirth.h"

#include "engine/automation/EventLog.h"
#include "game/steal/SmData.h"
#include "game/steal/SmSheets.h"

bool SmRebirth::HasNextLevel() {
    const int level = SmData::Cache().rebirthLevel;
    // Levels are row indexes: with 5 rows, level 4 is the last.
    return level >= 0 && level + 1 < Excel::RebirthSheet::Count();
}

std::string SmRebirth::Check() {
    const SmData& record = SmData::Cache();
    const int next = record.rebirthLevel + 1;
    // Also catches a negative saved level, so the row index below stays within the sheet.
    if (next >= Excel::RebirthSheet::Count() || next < 1) return MAX_LEVEL_TEXT;
    const Excel::RebirthSheet& row = (*Excel::RebirthSheet::Data())[static_cast<size_t>(next)];
    if (record.money < row.requiredCash) return NO_CASH_TEXT;
    for (int id : row.requiredMonsters) {
        if (!record.CheckOwned(id)) return NO_MONSTERS_TEXT;
    }
    return {};
}

std::string SmRebirth::Rebirth() {
    std::string refusal = Check();
    if (!refusal.empty()) return refusal;
    SmData& record = SmData::Load();
    const int next = record.rebirthLevel + 1;
    const Excel::RebirthSheet& row = (*Excel::RebirthSheet::Data())[static_cast<size_t>(next)];
    record.rebirthLevel = next;
    // The bonus replaces the old balance; leftover cash isn't carried over.
    record.money = row.cashBonus;
    record.monsters.clear();
    SmData::Write();
    engine::EventLog::Write("rebirth",
                            {{"level", next}, {"money", row.cashBonus}, {"multiplier", row.multiplier}});
    return {};
}
