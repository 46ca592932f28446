#pragma once
// Checkpoint progress of one level, stored in the profile under the level's save name, with the
// player's fastest finish of it. Profiles written before the best time existed read as "none".
#include <string>
#include <utility>

#include "game/lib/store/RecordFields.h"

class UserLevelData {
public:
    std::string name;
    int cp = 0;
    float bestTime = 0;  // fastest full run from the start to the goal, s; 0: none yet

    UserLevelData() = default;
    UserLevelData(std::string saveName, int checkpoint) : name(std::move(saveName)), cp(checkpoint) {}

    BRAMBLE_FIELDS(name, cp, bestTime)
};
