#pragma once
// The directional light (the sun): it shines along its object's forward axis. The first active
// light is the one the renderer uses; without one, RenderSettings' sun stands in.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public Component {
public:
    Color color = {1.0f, 0.96f, 0.88f};  // warm daylight
    float intensity = 1.0f;              // multiplier on the colour
    bool shadows = true;                 // casts shadows when the shadow map is on
    float shadowStrength = 0.6f;         // 0 no darkening .. 1 shadowed parts get ambient light only

    // The light in use: the first active and enabled one, or null.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
