/*
 * Holds one shared settings object, built on first use.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    // Assigned in place, so references already held stay valid.
    Current() = RenderSettings{};
}

}  // namespace engine
