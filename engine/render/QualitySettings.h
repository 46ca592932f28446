#pragma once
// The quality presets a device's means choose between: 0 for little memory, 1 the default,
// 2 for much. Each sets what the renderer spends: the shadow map (or none), how far shadows and
// the world are drawn, how many sparks a particle effect makes, and multisampling. The renderer
// and particle effects read the current preset every frame, so a change shows at once.
//
// Settings "render.shadow_map_size" and "render.msaa" still override the preset's values.
namespace engine {

struct QualityPreset {
    const char* name;
    bool shadows;
    int shadowMapSize;     // texels a side
    float shadowDistance;  // metres in front of the camera
    float drawDistance;    // metres; the far plane and the fog end no further
    float particleAmount;  // share of each burst's particles (at least one is made)
    int msaa;              // samples per pixel; 0 or 1: none
};

class QualitySettings {
public:
    static constexpr int LEVEL_COUNT = 3;
    static constexpr int DEFAULT_LEVEL = 1;

    // The preset of a level, clamped to 0 .. LEVEL_COUNT - 1.
    static const QualityPreset& Preset(int level);
    static int CurrentLevel();
    // The current preset with the settings' overrides applied.
    static QualityPreset Current();
    // Changes the level. Without `applyExpensiveChanges` the values that cost a reallocation
    // (shadow map size, multisampling) keep the previous level's until the next expensive change.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    // Back to the default level (tests, a fresh run).
    static void Reset();
};

}  // namespace engine
