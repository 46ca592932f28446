/*
 * Fits the marker to the main camera's view once per LateUpdate. The body's depth gives its height
 * in pixels, which sets a scale capping that height; the box tested against the HUD then uses the
 * same scale, so scaling comes first. The answer switches the renderers, not the object, so
 * LateUpdate can show the marker again.
 */
#include "game/parkour/level/NextCheckpointMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRect.h"
#include "game/parkour/level/ILevelHud.h"

engine::Transform* NextCheckpointMarker::Body() const {
    engine::Transform& t = GetTransform();
    return t.ChildCount() > 0 ? t.GetChild(0) : &t;
}

float NextCheckpointMarker::ScaleFor(const engine::Camera& camera) const {
    engine::Vector3 screen = camera.WorldToScreenPoint(Body()->Position());
    // At or behind the near plane there is no useful projected height, and a depth of zero would
    // break the division below.
    if (screen.z <= camera.nearClipPlane) return 1;
    // With 1000 pixels, a 90 degree view and depth 5 this is 100 pixels per metre: 2.4 m stands
    // 240 tall, 120 are allowed, so the scale is 0.5.
    float pixelsPerMetre = static_cast<float>(camera.PixelHeight()) /
                           (2.0f * screen.z * std::tan(camera.fieldOfView * engine::Mathf::Deg2Rad * 0.5f));
    float tall = height * pixelsPerMetre;
    float allowed = maxScreenFraction * static_cast<float>(camera.PixelHeight());
    return tall > allowed ? allowed / tall : 1.0f;
}

void NextCheckpointMarker::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Transform* body = Body();
    float scale = ScaleFor(*camera);
    body->SetLocalScale(engine::Vector3::One() * scale);

    engine::Vector3 screen = camera->WorldToScreenPoint(body->Position());
    bool overlaps = false;
    if (screen.z > camera->nearClipPlane) {
        float pixelsPerMetre =
            static_cast<float>(camera->PixelHeight()) /
            (2.0f * screen.z * std::tan(camera->fieldOfView * engine::Mathf::Deg2Rad * 0.5f));
        float half = 0.5f * height * scale * pixelsPerMetre + HUD_MARGIN;
        // The marker's body hangs from the bobbing point: its box on screen, roughly.
        engine::UIRect area(screen.x - half * 0.6f, screen.y - half * 0.4f, half * 1.2f, half * 2.0f);
        if (ILevelHud* hud = Hud()) overlaps = hud->CoversScreenArea(area);
    }
    SetShown(!overlaps);
}

ILevelHud* NextCheckpointMarker::Hud() {
    // The reference holds a Component, so the HUD interface is reached by a cast.
    if (hud) return dynamic_cast<ILevelHud*>(hud.get());
    // Looked for once: a level scene gets its HUD with the scene, not later.
    if (hudSearched) return nullptr;
    hudSearched = true;
    ILevelHud* found = engine::FindObjectOfType<ILevelHud>();
    if (auto* component = dynamic_cast<engine::Component*>(found)) hud = component;
    return found;
}

void NextCheckpointMarker::SetShown(bool value) {
    if (value == shown) return;
    shown = value;
    renderers.clear();
    // Gathered afresh at each change, so renderers added since the last one are switched too.
    GetGameObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) r->SetEnabled(value);
}
