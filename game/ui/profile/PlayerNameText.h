#pragma once
// Shows the player's name in the text on this object.
#include "engine/core/Component.h"

class PlayerNameText : public engine::Component {
public:
    void Refresh();
    void OnEnable() override;
};
