#pragma once
// Settings for a whole branch of the interface: its alpha multiplies into every element below
// (and into nested groups), a non-interactable group makes every control below ignore the
// player while still covering what lies behind, and a group that does not block raycasts lets
// touches through to whatever is behind it. A group with ignoreParentGroups starts afresh.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on `object` and above it allow.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
