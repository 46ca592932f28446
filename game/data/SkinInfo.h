#pragma once
// One skin: the model template the character wears and the picture shown in lists.
#include <string>

#include "game/lib/store/RecordFields.h"

class SkinInfo {
public:
    std::string model;
    std::string avatar;

    BRAMBLE_FIELDS(model, avatar)
};
