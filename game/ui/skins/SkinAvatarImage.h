#pragma once
// Shows the picture of one skin in the image on this object (a tab's icon, the daily gift's
// seventh day): layouts name skins, the reference data knows their pictures.
#include "engine/core/Component.h"
#include "game/data/SkinType.h"

class SkinAvatarImage : public engine::Component {
public:
    SkinType type = SkinType::Character;
    int id = 0;

    void OnEnable() override;
};
