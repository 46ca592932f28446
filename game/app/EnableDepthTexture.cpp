/*
 * Sets the depth mode once, on the camera that is main when Start runs; without one it warns.
 */
#include "game/app/EnableDepthTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

void EnableDepthTexture::Start() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("No main camera to render a depth texture");
        return;
    }
    camera->depthTextureMode = engine::DepthTextureMode::Depth;
}
