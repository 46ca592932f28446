#pragma once
// What a surface looks like under the built-in shader: a colour, a fade, a world-space pattern
// (tiles, planks, bricks, stripes, mottling, windows, or moving lava and water) and emission. Many renderers
// share one material; per-object differences go through a MaterialPropertyBlock on the renderer, whose values
// replace the material's.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

// The pattern drawn over a material's colour in world space, in cells of 0.02 / scaleTile metres.
// Lava and Water move by themselves (flowSpeed); Lava's bright veins glow.
enum class TilePattern {
    Tiles = 0,
    Planks = 1,
    Bricks = 2,
    Stripes = 3,
    Mottled = 4,
    Windows = 5,
    Lava = 6,
    Water = 7
};

struct Material {
    std::string name = "Default";
    Color color = Color::White();  // "_Color"; alpha below 1 draws in the transparent pass
    float fade = 1;                // "_Fade": 1 fully shown, 0 invisible (alpha multiplier)
    float scaleTile = 0.02f;       // "_ScaleTile": tiles of 0.02 / scaleTile metres; 0 plain
    float emissiveIntensity = 0;   // "_EmissiveIntensity": 0 lit only .. 1 glows its full colour
    float tileContrast = 0.10f;    // how strongly the pattern shows over the colour, 0..1
    TilePattern tilePattern = TilePattern::Tiles;
    float flowSpeed = 0;       // how fast a moving pattern flows, cells per second
    float smoothness = 0.35f;  // highlight strength, 0 matte .. 1 glossy
    bool transparent = false;  // always in the transparent pass (glass, ghosts)
    bool unlit = false;        // colour as is: no light, no shadow (markers, effects)

    // The shared white default, used by renderers without a material.
    static std::shared_ptr<Material> Default();
    static std::shared_ptr<Material> Create(const std::string& name, const Color& color);
};

}  // namespace engine
