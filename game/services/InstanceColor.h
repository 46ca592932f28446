#pragma once
// Gives one mesh its own colour, fade, tile scale and emission without a material of its own:
// every instance writes its values into one shared property block and hands it to its
// renderer. Callers that change the values call ApplyColor afterwards. Tweens colour it through
// engine::IColorTarget.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/tween/IColorTarget.h"

namespace engine {
class MeshRenderer;
}

class InstanceColor : public engine::Component, public engine::IColorTarget {
public:
    engine::Color instanceColor = engine::Color::White();  // "_Color"
    float fade = 1;                                        // "_Fade", 0 gone .. 1 solid
    float ScaleTile = 0.02f;                               // "_ScaleTile", texture tiles per metre
    float Emissive = 0;                                    // "_EmissiveIntensity"

    // Writes the four values into the renderer's property block.
    void ApplyColor();

    engine::Color GetColor() const override { return instanceColor; }
    // Sets instanceColor and applies it.
    void SetColor(const engine::Color& color) override;

    engine::MeshRenderer* Renderer() const { return mr; }

    void Awake() override;
    void Start() override;

private:
    engine::MeshRenderer* mr = nullptr;
};
