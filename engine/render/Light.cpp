/*
 * Enabled lights enter a shared registry and leave it when disabled; the sun is whichever one it
 * lists first.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Light* Light::Sun() {
    const auto& all = RenderRegistry<Light>::All();
    return all.empty() ? nullptr : all.front();
}

void Light::OnEnable() {
    RenderRegistry<Light>::Add(this);
}
void Light::OnDisable() {
    RenderRegistry<Light>::Remove(this);
}

}  // namespace engine
