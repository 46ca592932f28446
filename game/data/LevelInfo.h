#pragma once
// One parkour level of the level list: its scene and how many checkpoints it has.
#include <string>
#include <utility>

#include "game/lib/store/RecordFields.h"

class LevelInfo {
public:
    std::string sceneName;
    int checkpointNumber = 0;

    LevelInfo() = default;
    LevelInfo(std::string name, int number) : sceneName(std::move(name)), checkpointNumber(number) {}

    BRAMBLE_FIELDS(sceneName, checkpointNumber)
};
