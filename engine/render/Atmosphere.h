#pragma once
// A scene's sky, fog, ambient light, clouds and sun colour. A scene with one look holds it; a
// long course gives each of its zones a look and names points along the course (anchors) with
// the look around them: the look of the anchor nearest the main camera is eased in over
// `blendTime`, so walking from one zone into the next turns the sky with it.
//
// The values go into RenderSettings (and the colour and intensity of the scene's sun); the
// defaults come back when the atmosphere that set them goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct AtmosphereLook {
    Color skyTopColor = {0.24f, 0.52f, 0.92f};
    Color skyHorizonColor = {0.74f, 0.86f, 0.97f};
    Color skyGroundColor = {0.66f, 0.78f, 0.90f};
    Color fogColor = {0.74f, 0.86f, 0.97f};
    float fogStartDistance = 45.0f;
    float fogEndDistance = 220.0f;
    Color ambientSkyColor = {0.62f, 0.70f, 0.82f};
    Color ambientGroundColor = {0.40f, 0.37f, 0.34f};
    float ambientIntensity = 0.85f;
    float cloudCover = 0.45f;
    Color cloudColor = {1.0f, 1.0f, 1.0f};
    float cloudScale = 1.0f;
    Color sunColor = {1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.05f;

    // Each value a share `t` of the way from `a` to `b`.
    static AtmosphereLook Lerp(const AtmosphereLook& a, const AtmosphereLook& b, float t);
};

struct AtmosphereAnchor {
    Vector3 position;
    int look = 0;  // index into Atmosphere::looks
};

class Atmosphere : public Component {
public:
    std::vector<AtmosphereLook> looks;
    std::vector<AtmosphereAnchor> anchors;
    float blendTime = 2.5f;  // seconds to ease from one look into the next

    // The look wanted at `point`: the nearest anchor's (an anchor naming no look counts as look
    // 0), or look 0 without anchors. Null without looks.
    const AtmosphereLook* LookAt(const Vector3& point) const;
    // What is shown now.
    const AtmosphereLook& Current() const { return current_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Apply() const;
    Vector3 Viewpoint() const;
    AtmosphereLook current_;
    bool started_ = false;
};

}  // namespace engine
