#pragma once
// The button of one skin tab. The tab on show cannot be clicked, looks active and stands up;
// the others sit 30 units lower. The first placement is immediate, later ones slide.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/SkinType.h"

class SkinPopup;

class SkinTabButton : public engine::Component {
public:
    static constexpr float INACTIVE_Y = -30;   // canvas units
    static constexpr float MOVE_TIME = 0.25f;  // seconds

    engine::Sprite activeButtonSprite;  // pictures, when the layout has them
    engine::Sprite inactiveButtonSprite;
    engine::Color activeColor = engine::Color::White();    // the face's tint on show ...
    engine::Color inactiveColor = engine::Color::White();  // ... and off show
    engine::Ref<engine::Button> button;                    // this object's button when unset
    engine::Ref<engine::Image> face;                       // the button's target graphic when unset
    bool notFirstShow = false;
    engine::TweenPtr moveTween;

    void Init(SkinPopup& popup, SkinType skinType);
    void SetActive(bool active);

    void Awake() override;
};
