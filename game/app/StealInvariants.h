#pragma once
// What must hold in the steal mode at every frame, for the monkey and for tests: each returns
// empty text while it holds, otherwise what broke.
#include <string>

class SmMap;

// No controller, monster or stored record holds negative money (the record's -1 means "never
// set").
std::string StealMoneyProblem(const SmMap& map);
// Every slot belongs to its room's owner, and a slot's monster is that slot's and so its owner's.
std::string StealSlotOwnerProblem(const SmMap& map);
// Every live monster is in exactly one place: free on the map, in one slot, or carried by the
// one who holds it. A monster in two slots, or in none and carried by no one, was made or lost
// by a move that should only have moved it.
std::string StealMonsterCountProblem(const SmMap& map);

// Adds the three to the monkey, checked while a steal map is loaded.
void InstallStealInvariants();
