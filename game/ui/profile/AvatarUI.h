#pragma once
// An avatar picture and its drop shadow, both showing the picture of one character skin (avatar
// ids are character-skin ids). It shows the player's chosen avatar when it appears.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class AvatarUI : public engine::Component {
public:
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> shadow;

    // The picture of character skin `avatarId`, clamped to the list.
    void SetAvatar(int avatarId);
    // Every avatar widget of the loaded scenes shows the profile's avatar again.
    static void RefreshAll();

    void OnEnable() override;
};
