#pragma once
// Checkpoint progress of one level, stored in the profile under the level's save name.
#include <string>
#include <utility>

#include "game/lib/store/RecordFields.h"

class UserLevelData {
public:
    std::string name;
    int cp = 0;

    UserLevelData() = default;
    UserLevelData(std::string saveName, int checkpoint) : name(std::move(saveName)), cp(checkpoint) {}

    BRAMBLE_FIELDS(name, cp)
};
