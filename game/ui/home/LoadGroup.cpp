/*
 * Chooses the icon's picture on waking and again at every activation of the glows. Switching the
 * glows off keeps the current picture, so it does not change while the screen leaves.
 */
#include "game/ui/home/LoadGroup.h"

#include "engine/core/Random.h"

void LoadGroup::Awake() {
    PickPicture();
}

void LoadGroup::SetGlow(bool active) {
    if (active) PickPicture();
    for (const auto& glow : glows)
        if (glow) glow->SetActive(active);
}

void LoadGroup::PickPicture() {
    if (!icon || sprites.empty()) return;
    // The upper bound is exclusive: three names give an index from 0 to 2.
    int index = engine::Random::Range(0, static_cast<int>(sprites.size()));
    icon->sprite = engine::Sprite{};
    icon->sprite.name = sprites[static_cast<size_t>(index)];
}
