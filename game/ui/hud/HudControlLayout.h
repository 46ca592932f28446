#pragma once
// The player's fit of the on-screen controls: the joystick and the jump button (with the size
// slider that sits beside the jump button) at a chosen size and opacity, swapped to the other
// side of the screen for left-handed play, and the joystick fixed or floating. The authored
// places are read once, so every change starts from them and a setting switched back restores
// the layout exactly.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
}

// Where a rectangle sits in its parent: the fields the mirror changes.
struct ControlRect {
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
    engine::Vector2 pivot;
    engine::Vector2 anchoredPosition;
};

// The same rectangle on the other side of its parent's vertical centre line.
ControlRect MirroredRect(const ControlRect& rect);

struct ControlFit {
    int sizePercent = 100;
    int opacityPercent = 100;
    bool leftHanded = false;
    bool floatingJoystick = true;
};

class HudControlLayout {
public:
    // `mirrored`: the rectangles that change sides; `scaled`: those that take the size; both
    // keep the place they have now as their authored place.
    void Capture(const std::vector<engine::RectTransform*>& mirrored,
                 const std::vector<engine::RectTransform*>& scaled);
    // Places every captured rectangle for `fit` (size and sides; opacity and the joystick mode
    // belong to their components and are set by the HUD).
    void Apply(const ControlFit& fit);
    bool Captured() const { return !mirrored.empty() || !scaled.empty(); }

private:
    struct Entry {
        engine::Ref<engine::RectTransform> rect;
        ControlRect authored;
        engine::Vector2 authoredScale{1, 1};
    };
    std::vector<Entry> mirrored;
    std::vector<Entry> scaled;
};
