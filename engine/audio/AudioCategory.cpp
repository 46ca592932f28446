/*
 * Gives each category its fixed lowercase name; a value outside the enumerators falls back to
 * "sound".
 */
#include "engine/audio/AudioCategory.h"

namespace engine {

const char* AudioCategoryName(AudioCategory category) {
    switch (category) {
        case AudioCategory::Music:
            return "music";
        case AudioCategory::Sound:
            return "sound";
        case AudioCategory::UISound:
            return "ui";
    }
    return "sound";
}

}  // namespace engine
