#pragma once
// What the sound manager started and what is sounding now. The null back end keeps every
// AudioPlayRecord, so tests and the event log can see what a headless run would have played.
#include <string>

#include "engine/audio/AudioCategory.h"

namespace engine {

struct AudioPlayRecord {
    std::string clip;
    AudioCategory category = AudioCategory::Sound;
    float volume = 1;  // effective volume at the start, 0..1 (master, category and mute applied)
    bool loop = false;
    double time = 0;  // game time of the start, seconds
    int frame = 0;    // Time::FrameCount() of the start
};

// A voice that is sounding (or paused) right now.
struct AudioVoice {
    int id = 0;
    std::string clip;
    AudioCategory category = AudioCategory::Sound;
    float volume = 1;           // the volume asked for, 0..1
    float effectiveVolume = 1;  // what the mixer plays it at: master, category and mute applied
    bool loop = false;
    bool stopOnSceneChange = false;
};

}  // namespace engine
