#pragma once
// One day of the daily gift: a tick once claimed, and the look of the day that can be claimed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class MysteryGiftUnit : public engine::Component {
public:
    engine::Ref<engine::GameObject> claimedTick;
    engine::Ref<engine::Image> background;  // may be none
    engine::Sprite activeSprite;            // the claimable day's picture, when the layout has one
    engine::Color activeColor = engine::Color::White();
    engine::Ref<engine::GameObject> activeGlow;  // shown on the claimable day; may be none

    void SetAcive(bool active);
    void SetClaimed(bool claimed);
};
