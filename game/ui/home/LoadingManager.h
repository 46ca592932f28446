#pragma once
// The loading overlay of the start-up scene: it survives the load of the home scene and covers
// it while the ad service comes up, filling its bar, then goes away.
//
// 0 .. 1 s: empty; then a quarter over 1 s while the ad service starts; once it reports ready,
// the rest of the bar over 9 s; 1 s later the overlay is destroyed.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class LoadingManager : public engine::Component {
public:
    static constexpr float IDLE_TIME = 1;   // seconds
    static constexpr float WAIT_TIME = 10;  // seconds from the first fill to a full bar
    static constexpr float FIRST_FILL = 0.25f;

    engine::Ref<engine::Image> fillBar;  // a filled image, 0 .. 1
    engine::TweenPtr fillTween;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Run();
    void FillTo(float amount, float duration);
};
