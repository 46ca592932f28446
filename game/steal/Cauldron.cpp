/*
 * Collects monsters and fuses a full set of identical ones into a single better one. AddMonster
 * fills the list up to MAX_FUSE_COUNT, Cancel sends the monsters back to their slots, and Fuse
 * checks the set, asks FuseResult what it makes, and swaps the inputs for the result. The list and
 * its world label are shared by these steps: the label shows the count while the list is filling
 * and is hidden once the list is emptied by Cancel or Fuse.
 */
#include "game/steal/Cauldron.h"

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/lib/core/Utils.h"
#include "game/steal/ISmHud.h"
#include "game/steal/Monster.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmRoom.h"
#include "game/steal/WorldLabels.h"

Cauldron* Cauldron::Find() {
    return engine::FindObjectOfType<Cauldron>();
}

void Cauldron::RefreshText() {
    const std::string label = std::to_string(monsters.size()) + "/" + std::to_string(MAX_FUSE_COUNT);
    // The label is created on first need, at `textPosition` or, without one, at the cauldron
    // itself; afterwards only its text changes.
    if (!text) {
        text = WorldLabelManager::Get().ShowLabel(textPosition ? textPosition.get() : &GetGameObject(), label,
                                                  {}, WorldLabelManager::BASE_SIZE);
    } else {
        text->SetText(label);
    }
}

bool Cauldron::AddMonster(Monster& monster) {
    if (static_cast<int>(monsters.size()) >= MAX_FUSE_COUNT) {
        ISmHud::Toast(FULL_TEXT);
        return false;
    }
    // The monster's stage is not set here. Fuse drops entries that are not InFuse, so the monster
    // must be in that stage by then.
    monsters.emplace_back(&monster);
    RefreshText();
    return true;
}

void Cauldron::Cancel() {
    if (monsters.empty()) return;
    for (const auto& mon : monsters) {
        if (mon) mon->ChangeStage(MonsterStage::InSlot);
    }
    // Needs the list still filled, so it comes before the clear.
    SmData::RemoveFuseMonster(monsters);
    monsters.clear();
    WorldLabelManager::Hide(text);
}

// The species stays the same through the variants: (3, Normal) gives (3, Gold), then (3, Diamond).
// A Diamond set gives a random species of the next rarity, back at Normal. Empty when there is no
// higher rarity, no species in it, or no sheet row for the index.
std::optional<std::pair<int, MonsterVariant>> Cauldron::FuseResult(int index, MonsterVariant variant) {
    if (variant == MonsterVariant::Normal) return std::make_pair(index, MonsterVariant::Gold);
    if (variant == MonsterVariant::Gold) return std::make_pair(index, MonsterVariant::Diamond);
    const auto& rows = Excel::MonsterSheet::Data();
    if (!rows || index < 0 || index >= static_cast<int>(rows->size())) return std::nullopt;
    const MonsterRarity rarity = (*rows)[static_cast<size_t>(index)].rarity;
    if (rarity == MonsterRarity::Mythic) return std::nullopt;
    // Relies on the rarities being declared in ascending order without gaps, with Mythic last.
    const auto next = static_cast<MonsterRarity>(static_cast<int>(rarity) + 1);
    std::vector<int> species;
    for (const auto& row : *rows) {
        if (row.rarity == next) species.push_back(row.index);
    }
    if (species.empty()) return std::nullopt;
    return std::make_pair(Bramble::Utils::GetRandom(species), MonsterVariant::Normal);
}

Monster* Cauldron::Fuse() {
    // Monsters sold or stolen meanwhile no longer count.
    std::erase_if(monsters,
                  [](const engine::Ref<Monster>& m) { return !m || m->Stage() != MonsterStage::InFuse; });
    if (static_cast<int>(monsters.size()) < MAX_FUSE_COUNT) {
        // The removal above may have shortened the list, so the label is brought up to date before
        // refusing.
        RefreshText();
        ISmHud::Toast(NEED_FOUR_TEXT);
        return nullptr;
    }
    const int index = monsters[0]->index;
    const MonsterVariant variant = monsters[0]->variant;
    for (const auto& mon : monsters) {
        // Both species and variant must match the first monster. A mixed set is refused with the
        // list intact, so the player can still cancel.
        if (mon->index != index || mon->variant != variant) {
            ISmHud::Toast(NEED_FOUR_TEXT);
            return nullptr;
        }
    }
    // Decided before any input is destroyed, so a set that cannot go higher costs the player
    // nothing.
    const auto result = FuseResult(index, variant);
    if (!result) {
        ISmHud::Toast(TOP_TEXT);
        return nullptr;
    }
    // Taken before the loop detaches and destroys the inputs; the result is created for the first
    // monster's slot.
    SmMonsterSlot* slot = monsters[0]->Slot();
    std::vector<int> inputs;
    for (const auto& mon : monsters) {
        // The id is read ahead of Destroy because the event written at the end still lists it.
        inputs.push_back(mon->Id());
        if (SmMonsterSlot* own = mon->Slot()) own->SetMonster(nullptr);
        mon->Destroy();
    }
    monsters.clear();
    WorldLabelManager::Hide(text);
    SmMap* map = SmMap::I();
    Monster* made = map ? map->CreateMonster(result->first, result->second, slot) : nullptr;
    SmData::SaveMonster();
    // Exactly MAX_FUSE_COUNT inputs reach this point.
    engine::Value::Object fields;
    fields.Set("inputs", engine::Value::Array{inputs[0], inputs[1], inputs[2], inputs[3]});
    // When no monster was created, the event carries -1 and an empty name.
    const int resultId = made ? made->Id() : -1;
    const std::string resultName = made ? made->GetGameObject().Name() : "";
    fields.Set("result", resultId);
    fields.Set("name", resultName);
    engine::EventLog::Write("fuse", fields);
    return made;
}
