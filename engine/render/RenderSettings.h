#pragma once
// The look of the world around the objects: ambient light, distance fog, the sky gradient, the
// stand-in sun and the shadow map's reach. One set for the run; scenes may change it.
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
    Color skyGroundColor = {0.46f, 0.52f, 0.58f};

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
