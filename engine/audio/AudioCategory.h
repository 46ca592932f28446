#pragma once
// The three kinds of sound the game mixes, each with its own global volume.
namespace engine {

enum class AudioCategory {
    Music,    // looping tracks, one at a time
    Sound,    // effects in the world (jump, landing, checkpoint, ...)
    UISound,  // interface sounds (button clicks)
};

// "music", "sound" or "ui": the names used in logs and the event file.
const char* AudioCategoryName(AudioCategory category);

}  // namespace engine
