#include "game/app/ShaderWarmup.h"

#include "engine/render/RenderSystem.h"

void ShaderWarmup::Start() {
    warmedUp = engine::RenderSystem::HasGpu();
    if (!warmedUp) return;
    // On-demand rendering would otherwise put the first draw off until something asks for it.
    engine::RenderSystem::RequestFrame();
}
