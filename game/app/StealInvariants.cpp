/*
 * Three read-only checks on the steal mode, which InstallStealInvariants hands to the monkey. Each
 * walks the live objects, stops at the first breach and returns a sentence naming the culprit;
 * empty text means the rule holds. The money check searches the scenes for controllers and
 * monsters, the owner check goes from rooms to slots to monsters, and the count check compares the
 * monsters found in the scenes with the places the map knows.
 */
#include "game/app/StealInvariants.h"

#include <map>
#include <set>

#include "engine/automation/Monkey.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/steal/Monster.h"
#include "game/steal/SmBaseController.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmRoom.h"

namespace {

std::string Name(const engine::Component& c) {
    return c.GetGameObject().Path();
}

bool Live(const engine::Component* c) {
    return c && !c->GetGameObject().IsBeingDestroyed();
}

}  // namespace

// The map is not used; the parameter is there so that all three checks fit the one function
// pointer type in InstallStealInvariants.
std::string StealMoneyProblem(const SmMap&) {
    for (SmBaseController* c : engine::SceneManager::FindObjectsOfType<SmBaseController>(true))
        if (c->Money() < 0) return c->DisplayName() + " has money " + std::to_string(c->Money());
    for (Monster* m : engine::SceneManager::FindObjectsOfType<Monster>(true)) {
        if (m->Money() < 0 || m->OfflineMoney() < 0)
            return Name(*m) + " holds money " + std::to_string(m->Money()) + " (offline " +
                   std::to_string(m->OfflineMoney()) + ")";
    }
    const int64_t saved = SmData::Cache().money;
    // -1 passes as the unset mark, so -2 is the first value reported.
    if (saved < -1) return "the steal record holds money " + std::to_string(saved);
    return "";
}

std::string StealSlotOwnerProblem(const SmMap& map) {
    for (const auto& room : map.rooms) {
        if (!room) continue;
        for (SmMonsterSlot* slot : room->GetSlots()) {
            // Owners are compared as pointers, so an unowned room passes as long as its slots have
            // no owner either.
            if (slot->Owner() != room->Owner())
                return "slot " + std::to_string(slot->Id()) + " of " + Name(*room) +
                       " belongs to another owner";
            Monster* m = slot->CurrMonster();
            if (!m) continue;
            // Tested before the monster's own links are read below, so that a monster on its way
            // out is reported as such.
            if (!Live(m))
                return "slot " + std::to_string(slot->Id()) + " of " + Name(*room) +
                       " holds a destroyed monster";
            // The link must agree from both ends: the slot names the monster and the monster names
            // the slot.
            if (m->Slot() != slot || m->Owner() != slot->Owner())
                return Name(*m) + " stands in slot " + std::to_string(slot->Id()) + " of " + Name(*room) +
                       " but belongs to " + (m->Owner() ? m->Owner()->DisplayName() : std::string("no one"));
        }
    }
    return "";
}

std::string StealMonsterCountProblem(const SmMap& map) {
    std::map<const Monster*, int> places;
    for (const auto& room : map.rooms) {
        if (!room) continue;
        for (SmMonsterSlot* slot : room->GetSlots())
            if (Monster* m = slot->CurrMonster()) ++places[m];
    }
    std::set<const Monster*> free;
    for (const auto& m : map.FreeMonsters())
        if (m) free.insert(m.get());
    for (Monster* m : engine::SceneManager::FindObjectsOfType<Monster>(true)) {
        if (!Live(m)) continue;
        // A monster found in no slot gets a fresh count of 0 from the map's index operator.
        int where = places[m] + (free.count(m) ? 1 : 0);
        // A carried monster keeps the slot it was taken from until it is placed.
        const bool carried =
            m->Stage() == MonsterStage::Grabbing && m->GrabBy() && m->GrabBy()->MonsterHolding() == m;
        // Carried from slot 3, it is already counted there and stays at 1. Carried with no slot,
        // it gets its 1 here; if it were still in the free list too, it would reach 2 and be
        // reported.
        if (carried && !m->Slot()) ++where;
        if (where != 1)
            return Name(*m) + " (" + StageName(m->Stage()) + ") is in " + std::to_string(where) +
                   " places (slots, the free list, a carrier)";
    }
    return "";
}

void InstallStealInvariants() {
    struct Check {
        const char* name;
        std::string (*problem)(const SmMap&);
    };
    for (Check c : {Check{"steal: no negative money", StealMoneyProblem},
                    Check{"steal: every slot's monster belongs to the slot's owner", StealSlotOwnerProblem},
                    Check{"steal: every monster is in exactly one place", StealMonsterCountProblem}}) {
        // The map is looked up at each run, not captured, so the check follows scene changes; with
        // no map it returns empty text and passes.
        engine::Monkey::AddInvariant(c.name, [problem = c.problem]() -> std::string {
            const SmMap* map = SmMap::I();
            return map ? problem(*map) : std::string();
        });
    }
}
