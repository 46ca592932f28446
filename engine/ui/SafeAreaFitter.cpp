/*
 * Converts the safe area from pixels to fractions of the screen and writes them as the
 * RectTransform's anchors on each DriveLayout.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Device.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeAreaFitter::Awake() {
    RectTransform::Ensure(GetGameObject());
}

void SafeAreaFitter::DriveLayout() {
    auto* rt = GetComponent<RectTransform>();
    float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
    if (!rt || w <= 0 || h <= 0) return;
    SafeArea safe = Device::GetSafeArea();
    Vector2 mn{0, 0}, mx{1, 1};
    if (conformX) {
        mn.x = Mathf::Clamp01(safe.x / w);
        mx.x = Mathf::Clamp01((safe.x + safe.width) / w);
    }
    if (conformY) {
        // On a screen 2000 high, a safe area from y = 100 with height 1800 gives anchors 0.05 and
        // 0.95.
        mn.y = Mathf::Clamp01(safe.y / h);
        mx.y = Mathf::Clamp01((safe.y + safe.height) / h);
    }
    rt->anchorMin = mn;
    rt->anchorMax = mx;
    rt->anchoredPosition = Vector2::Zero();
    rt->sizeDelta = Vector2::Zero();
}

}  // namespace engine
