#pragma once
// What a surface looks like under the built-in shader: a colour, a fade, a world-space tile
// pattern and emission. Many renderers share one material; per-object differences go through
// a MaterialPropertyBlock on the renderer, whose values replace the material's.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

struct Material {
    std::string name = "Default";
    Color color = Color::White();  // "_Color"; alpha below 1 draws in the transparent pass
    float fade = 1;                // "_Fade": 1 fully shown, 0 invisible (alpha multiplier)
    float scaleTile = 0.02f;       // "_ScaleTile": tiles of 0.02 / scaleTile metres; 0 plain
    float emissiveIntensity = 0;   // "_EmissiveIntensity": 0 lit only .. 1 glows its full colour
    float tileContrast = 0.10f;    // how much darker alternate tiles and the grout lines are, 0..1
    float smoothness = 0.35f;      // highlight strength, 0 matte .. 1 glossy
    bool transparent = false;      // always in the transparent pass (glass, ghosts)
    bool unlit = false;            // colour as is: no light, no shadow (markers, effects)

    // The shared white default, used by renderers without a material.
    static std::shared_ptr<Material> Default();
    static std::shared_ptr<Material> Create(const std::string& name, const Color& color);
};

}  // namespace engine
