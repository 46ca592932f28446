#pragma once
// Makes the scene's main camera render a depth texture, for effects that read scene depth.
#include "engine/core/Component.h"

class EnableDepthTexture : public engine::Component {
public:
    void Start() override;
};
