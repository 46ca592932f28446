#pragma once
// Keeps the next-checkpoint marker a marker on screen: near the camera it shrinks so it never
// stands taller than a small part of the screen, and while it would show under the HUD (the
// progress bar and the buttons at the top) it is hidden, so it never cuts through them. Added
// by the level driver to its marker object; the first child is the part that bobs and scales.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace engine
class ILevelHud;

class NextCheckpointMarker : public engine::Component {
public:
    float height = 2.4f;                    // the marker's own height at scale 1, m
    float maxScreenFraction = 0.12f;        // of the screen's height it may take at most
    static constexpr float HUD_MARGIN = 8;  // pixels of room kept round the HUD

    // The scale the marker takes for `camera` (1, or less when the camera is near).
    float ScaleFor(const engine::Camera& camera) const;
    // Whether it shows this frame (false while it would overlap the HUD).
    bool Shown() const { return shown; }

    void LateUpdate() override;

private:
    engine::Transform* Body() const;
    void SetShown(bool value);
    ILevelHud* Hud();

    bool shown = true;
    engine::Ref<engine::Component> hud;
    bool hudSearched = false;
    std::vector<engine::MeshRenderer*> renderers;  // SetShown's scratch list
};
