#pragma once
// A second placement of an interface element for portrait screens. Phones turn: what sits side
// by side on a wide screen stacks on a tall one. The element keeps its authored placement for
// landscape and takes `portrait` while the screen is taller than it is wide, switching when the
// device turns.
#include "engine/core/Component.h"
#include "engine/core/Device.h"
#include "engine/math/Vector.h"

struct RectPlacement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 sizeDelta{100, 100};
    engine::Vector2 scale{1, 1};
};

class OrientationLayout : public engine::Component {
public:
    RectPlacement portrait;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(engine::ScreenOrientation orientation);

    RectPlacement landscape;  // as authored
    bool applied = false;
    engine::ScreenOrientation current = engine::ScreenOrientation::LandscapeLeft;
};
