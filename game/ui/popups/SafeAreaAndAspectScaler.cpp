/*
 * Turns the device's safe area into a pair of anchors, on waking and whenever the orientation
 * differs from the last one seen, and gives them to the listed rectangles. The anchors stay
 * stored, so Move can fit a rectangle that arrives later. The canvas scaler's match is chosen on
 * waking only.
 */
#include "game/ui/popups/SafeAreaAndAspectScaler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"

const char* ScreenOrientationName(engine::ScreenOrientation orientation) {
    switch (orientation) {
        case engine::ScreenOrientation::Portrait:
            return "Portrait";
        case engine::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
    }
    return "Unknown";
}

namespace {

// The main camera's aspect comes first, then the screen's; a screen without height gives 0, which
// counts as narrow.
float ScreenAspect() {
    if (engine::Camera* camera = engine::Camera::Main()) return camera->Aspect();
    int height = engine::Device::ScreenHeight();
    return height > 0 ? static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height) : 0.0f;
}

}  // namespace

void SafeAreaAndAspectScaler::Awake() {
    FitSafeArea();
    lastOrientation = engine::Device::Orientation();
    // A 3:2 screen (1.5) gets the 0.5 match; a 16:9 one (1.78) keeps the scaler's own value.
    if (ScreenAspect() < WIDE_ASPECT) {
        if (auto* scaler = GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight = NARROW_MATCH;
    }
}

void SafeAreaAndAspectScaler::Update() {
    engine::ScreenOrientation now = engine::Device::Orientation();
    if (now == lastOrientation) return;
    engine::Log::Info(std::string("Orientation changed to: ") + ScreenOrientationName(now));
    lastOrientation = now;
    FitSafeArea();
}

void SafeAreaAndAspectScaler::Move(engine::RectTransform* rect) const {
    if (!rect) return;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
}

void SafeAreaAndAspectScaler::FitSafeArea() {
    float width = static_cast<float>(engine::Device::ScreenWidth());
    engine::SafeArea safe = engine::Device::GetSafeArea();
    // Only the side insets matter: the interface keeps its full height.
    if (width > 0) {
        // On a screen 2400 wide with a safe area from 100 to 2300, the anchors run from 0.042 to
        // 0.958.
        anchorMin = {safe.x / width, 0};
        anchorMax = {(safe.x + safe.width) / width, 1};
    } else {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
    }
    for (const auto& rect : needInSafeZone) Move(rect.get());
}
