/*
 * Copies one of two stored placements onto the element's rectangle, when it is enabled and
 * whenever the orientation differs from the one last applied.
 */
#include "game/ui/popups/OrientationLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void OrientationLayout::Awake() {
    // Must be read before the first Apply, which overwrites these same values.
    engine::RectTransform& rect = engine::RectTransform::Ensure(GetGameObject());
    landscape = {rect.anchorMin,        rect.anchorMax, rect.pivot,
                 rect.anchoredPosition, rect.sizeDelta, rect.LocalScale()};
}

void OrientationLayout::OnEnable() {
    Apply(engine::Device::Orientation());
}

void OrientationLayout::LateUpdate() {
    engine::ScreenOrientation now = engine::Device::Orientation();
    // `current` starts out as a landscape value, so without `applied` an element not yet placed
    // could pass for up to date.
    if (!applied || now != current) Apply(now);
}

void OrientationLayout::Apply(engine::ScreenOrientation orientation) {
    // Every orientation other than Portrait takes the authored placement.
    const RectPlacement& p = orientation == engine::ScreenOrientation::Portrait ? portrait : landscape;
    engine::RectTransform& rect = engine::RectTransform::Ensure(GetGameObject());
    rect.anchorMin = p.anchorMin;
    rect.anchorMax = p.anchorMax;
    rect.pivot = p.pivot;
    rect.anchoredPosition = p.anchoredPosition;
    rect.sizeDelta = p.sizeDelta;
    rect.SetLocalScale(p.scale);
    current = orientation;
    applied = true;
}
