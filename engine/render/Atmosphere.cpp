/*
 * Eases the look on screen toward that of the anchor nearest the viewpoint and writes it to the
 * shared RenderSettings. Start takes the first look whole, so a scene does not open with a fade;
 * after that each LateUpdate picks a target, moves current_ part of the way there and applies it.
 * g_shown records which atmosphere wrote last, and only that one resets the settings when
 * destroyed.
 */
#include "engine/render/Atmosphere.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// The atmosphere whose values are in RenderSettings now, so an older one going away after a
// newer one started does not take the newer one's sky with it.
const Atmosphere* g_shown = nullptr;

Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

AtmosphereLook AtmosphereLook::Lerp(const AtmosphereLook& a, const AtmosphereLook& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Starts from the defaults, so a field added to AtmosphereLook must also be mixed here or it
    // stays at its default after the first blend.
    AtmosphereLook o;
    o.skyTopColor = Mix(a.skyTopColor, b.skyTopColor, t);
    o.skyHorizonColor = Mix(a.skyHorizonColor, b.skyHorizonColor, t);
    o.skyGroundColor = Mix(a.skyGroundColor, b.skyGroundColor, t);
    o.fogColor = Mix(a.fogColor, b.fogColor, t);
    o.fogStartDistance = Mix(a.fogStartDistance, b.fogStartDistance, t);
    o.fogEndDistance = Mix(a.fogEndDistance, b.fogEndDistance, t);
    o.ambientSkyColor = Mix(a.ambientSkyColor, b.ambientSkyColor, t);
    o.ambientGroundColor = Mix(a.ambientGroundColor, b.ambientGroundColor, t);
    o.ambientIntensity = Mix(a.ambientIntensity, b.ambientIntensity, t);
    o.cloudCover = Mix(a.cloudCover, b.cloudCover, t);
    o.cloudColor = Mix(a.cloudColor, b.cloudColor, t);
    o.cloudScale = Mix(a.cloudScale, b.cloudScale, t);
    o.sunColor = Mix(a.sunColor, b.sunColor, t);
    o.sunIntensity = Mix(a.sunIntensity, b.sunIntensity, t);
    return o;
}

const AtmosphereLook* Atmosphere::LookAt(const Vector3& point) const {
    if (looks.empty()) return nullptr;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (const AtmosphereAnchor& a : anchors) {
        float d = (a.position - point).SqrMagnitude();
        // Squared distances rank the same as real ones. On a tie the earlier anchor wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = a.look;
        }
    }
    if (best < 0 || best >= static_cast<int>(looks.size())) best = 0;
    // Points into looks, so it holds only until that vector changes.
    return &looks[static_cast<size_t>(best)];
}

Vector3 Atmosphere::Viewpoint() const {
    if (Camera* camera = Camera::Main()) return camera->GetTransform().Position();
    return GetTransform().Position();
}

void Atmosphere::Start() {
    // Without looks current_ keeps its defaults, and Apply still writes those.
    if (const AtmosphereLook* look = LookAt(Viewpoint())) current_ = *look;
    started_ = true;
    g_shown = this;
    Apply();
}

void Atmosphere::LateUpdate() {
    if (!started_) return;
    const AtmosphereLook* target = LookAt(Viewpoint());
    if (!target) return;
    float dt = Time::DeltaTime();
    // Eases by the same share each second whatever the frame rate.
    float t = blendTime > 0 ? 1.0f - std::exp(-3.0f * dt / blendTime) : 1.0f;
    // After blendTime seconds e^-3 of the gap, about 5%, is left. With 2.5 s and a frame of 1/60
    // s, t is about 0.02.
    current_ = AtmosphereLook::Lerp(current_, *target, t);
    g_shown = this;
    Apply();
}

void Atmosphere::OnDestroy() {
    if (g_shown != this) return;
    g_shown = nullptr;
    RenderSettings::Reset();
}

void Atmosphere::Apply() const {
    RenderSettings& rs = RenderSettings::Current();
    const AtmosphereLook& l = current_;
    rs.skyTopColor = l.skyTopColor;
    rs.skyHorizonColor = l.skyHorizonColor;
    rs.skyGroundColor = l.skyGroundColor;
    rs.fogColor = l.fogColor;
    rs.fogStartDistance = std::max(0.0f, l.fogStartDistance);
    // Keeps the fog range at least 1 wide: a start of 50 with an end of 40 gives an end of 51.
    rs.fogEndDistance = std::max(rs.fogStartDistance + 1.0f, l.fogEndDistance);
    rs.ambientSkyColor = l.ambientSkyColor;
    rs.ambientGroundColor = l.ambientGroundColor;
    rs.ambientIntensity = l.ambientIntensity;
    rs.cloudCover = std::clamp(l.cloudCover, 0.0f, 1.0f);
    rs.cloudColor = l.cloudColor;
    rs.cloudScale = std::max(0.05f, l.cloudScale);
    rs.sunColor = l.sunColor;
    rs.sunIntensity = l.sunIntensity;
    if (Light* sun = Light::Sun()) {
        sun->color = l.sunColor;
        sun->intensity = l.sunIntensity;
    }
}

}  // namespace engine
