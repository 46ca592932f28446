#pragma once
// The game's clips, by name until the asset system resolves them.
#include <string>

#include "game/lib/store/RecordFields.h"

class AudioData {
public:
    std::string homeMusic;
    std::string gameMusic;
    std::string buttonClick;
    std::string victory;
    std::string fail;
    std::string checkpoint;
    std::string jump;
    std::string landing;

    BRAMBLE_FIELDS(homeMusic, gameMusic, buttonClick, victory, fail, checkpoint, jump, landing)
};
