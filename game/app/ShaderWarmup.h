#pragma once
// Gets the shaders ready when the scene starts, so that their first use does not stall a frame
// in the middle of play. The renderer compiles and links its programs when it starts; what is
// left is the driver's own work on first draw, so the warm-up asks for one frame at once.
// Headless there is nothing to warm.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class ShaderWarmup : public engine::Component {
public:
    // Names of the shader variants this scene uses; the built-in renderer has one program per
    // pass, so the list only documents the scene's needs.
    std::vector<std::string> svc;

    // Whether the last start found a GPU to warm.
    bool WarmedUp() const { return warmedUp; }

    void Start() override;

private:
    bool warmedUp = false;
};
