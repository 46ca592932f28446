#pragma once
// The look of the world around the objects: ambient light, distance fog, the sky gradient with
// its clouds, the stand-in sun and the shadow map's reach. One set for the run; a scene changes
// it through its Atmosphere.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct RenderSettings {
    // Ambient light from above and from below, blended by the surface's facing.
    Color ambientSkyColor = {0.62f, 0.70f, 0.82f};
    Color ambientGroundColor = {0.40f, 0.37f, 0.34f};
    float ambientIntensity = 0.85f;

    // Linear fog by distance from the camera, in metres.
    bool fog = true;
    Color fogColor = {0.74f, 0.86f, 0.97f};
    float fogStartDistance = 45.0f;
    float fogEndDistance = 220.0f;

    // The sky: top of the dome, the horizon, and below it.
    Color skyTopColor = {0.24f, 0.52f, 0.92f};
    Color skyHorizonColor = {0.74f, 0.86f, 0.97f};
    Color skyGroundColor = {0.66f, 0.78f, 0.90f};

    // Clouds drifting over the sky: share of the sky they cover (0 none .. 1 overcast), their
    // lit colour, their size (1: a few large banks, higher: more and smaller) and drift, m/s.
    float cloudCover = 0.45f;
    Color cloudColor = {1.0f, 1.0f, 1.0f};
    float cloudScale = 1.0f;
    float cloudSpeed = 6.0f;

    // Used when the scene has no Light: direction the light travels, colour, intensity.
    Vector3 sunDirection = Vector3(-0.4f, -0.8f, 0.45f);
    Color sunColor = {1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;

    // Shadows cover this many metres in front of the camera.
    bool shadows = true;
    float shadowDistance = 60.0f;

    static RenderSettings& Current();
    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
