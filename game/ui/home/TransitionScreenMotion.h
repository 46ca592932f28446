#pragma once
// Poses the transition screen from its animator: "Open" slides the curtain down over the game,
// "Close" slides it on down and off the bottom, so the new scene appears from the top. The icon
// badge rides on the curtain and pops in as it arrives. At the start of "Close" the curtain
// covers the screen, which is the still pose SceneTransition::Show holds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

class TransitionScreenMotion : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> curtain;  // stretched over the screen, taller by its edges
    engine::Ref<engine::RectTransform> badge;    // scaled from 0.6 to 1 as the curtain lands
    float edge = 120;                            // canvas units of scalloped edge above and below

    // The curtain's offset as a share of the travel for a state at normalised time `t`:
    // 1 above the screen, 0 covering it, -1 below it.
    static float CurtainOffset(bool closing, float t);

    void LateUpdate() override;
};
