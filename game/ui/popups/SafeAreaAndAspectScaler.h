#pragma once
// Fits the interface canvas to the screen: the listed rectangles keep out of the screen's
// horizontal insets (notches), and narrow screens (below 32:19) scale by width and height
// equally. Refits when the device turns.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Device.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

class SafeAreaAndAspectScaler : public engine::Component {
public:
    static constexpr float WIDE_ASPECT = 1.6842105f;  // 32/19; narrower screens match 0.5
    static constexpr float NARROW_MATCH = 0.5f;       // canvas scaler width-or-height match

    std::vector<engine::Ref<engine::RectTransform>> needInSafeZone;
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    engine::Vector2 anchorMin{0, 0};  // fractions of the screen
    engine::Vector2 anchorMax{1, 1};

    // Gives `rect` the safe-area anchors; nothing for none.
    void Move(engine::RectTransform* rect) const;

    void Awake() override;
    void Update() override;

private:
    void FitSafeArea();
};

// "Portrait", "LandscapeLeft".
const char* ScreenOrientationName(engine::ScreenOrientation orientation);
