#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Settings.h"

namespace engine {
namespace {

// Low: no shadows, a shorter view into the fog, fewer sparks, no multisampling. Medium is the
// look the game is made for; High sharpens the shadows and reaches further.
constexpr QualityPreset PRESETS[QualitySettings::LEVEL_COUNT] = {
    {"Low", false, 0, 0.0f, 140.0f, 0.35f, 0},
    {"Medium", true, 2048, 60.0f, 500.0f, 1.0f, 4},
    {"High", true, 4096, 90.0f, 1000.0f, 1.0f, 8},
};

struct QualityState {
    int level = QualitySettings::DEFAULT_LEVEL;
    int expensiveLevel = QualitySettings::DEFAULT_LEVEL;  // the level shadow map and MSAA follow
};

QualityState& S() {
    static QualityState s;
    return s;
}

int Clamped(int level) {
    return std::clamp(level, 0, QualitySettings::LEVEL_COUNT - 1);
}

}  // namespace

const QualityPreset& QualitySettings::Preset(int level) {
    return PRESETS[Clamped(level)];
}

int QualitySettings::CurrentLevel() {
    return S().level;
}

QualityPreset QualitySettings::Current() {
    QualityPreset preset = Preset(S().level);
    const QualityPreset& expensive = Preset(S().expensiveLevel);
    preset.shadowMapSize = expensive.shadowMapSize;
    preset.msaa = expensive.msaa;
    if (Settings::Has("render.shadow_map_size"))
        preset.shadowMapSize = std::clamp(Settings::GetInt("render.shadow_map_size", 2048), 256, 8192);
    if (Settings::Has("render.msaa")) preset.msaa = std::max(0, Settings::GetInt("render.msaa", 4));
    if (preset.shadowMapSize <= 0) preset.shadows = false;
    return preset;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    S().level = Clamped(level);
    if (applyExpensiveChanges) S().expensiveLevel = S().level;
}

void QualitySettings::Reset() {
    S() = QualityState{};
}

}  // namespace engine
