#pragma once
// Animates a tutorial hint panel from its animator's current state: a pointing hand glides
// (or taps) over the control the hint is about, turned so that it does not hide the control's
// label, with a caption. Each state the panel can play
// has one gesture; the finger holds still for a state without one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
}  // namespace engine

// One state's gesture: the finger is pinned at `anchor` (fractions of the panel) and travels
// from `from` to `to` (canvas units from the anchor) once per cycle of the state; a tap
// presses in place instead, shrinking and growing. `tilt` turns the hand about its fingertip
// (degrees, counter-clockwise; 0 points straight up).
struct HintGesture {
    std::string state;
    std::string caption;
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 from;
    engine::Vector2 to;
    bool tap = false;
    float tilt = 0;
};

class TutorialHintMotion : public engine::Component {
public:
    static constexpr float TAP_SCALE = 0.8f;  // the finger's size at the bottom of a tap

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::RectTransform> finger;
    engine::Ref<engine::Text> caption;
    std::vector<HintGesture> gestures;

    // The gesture of `state`; null when it has none.
    const HintGesture* GestureOf(const std::string& state) const;
    // Where the finger is and how big, `phase` (0..1) through the gesture's cycle.
    static engine::Vector2 FingerPosition(const HintGesture& gesture, float phase);
    static float FingerScale(const HintGesture& gesture, float phase);

    void Start() override;
    void LateUpdate() override;
};
