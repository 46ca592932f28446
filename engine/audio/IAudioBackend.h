#pragma once
// What the sound manager asks of a mixer. The manager owns the bookkeeping (voices, categories,
// volumes); a back end only loads audio data and starts, re-levels and stops voices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioCategory.h"

namespace engine {

class AudioClip;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* Name() const = 0;

    // Takes over a checked WAV file's bytes; returns a handle above 0, or 0 with a reason.
    virtual int LoadClip(const std::vector<uint8_t>& wavBytes, std::string& error) = 0;
    // Releases all audio data (every voice is stopped first).
    virtual void FreeClips() = 0;

    // Starts `voice` (an id the manager chose) with the data of `clipHandle` on a free channel;
    // music has a channel of its own. False when every channel is busy. `volume` is effective,
    // 0..1; `clip` names the sound and gives its length.
    virtual bool Start(int voice, int clipHandle, const AudioClip& clip, AudioCategory category, float volume,
                       bool loop, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    // False once the voice has ended or was stopped. Paused voices are still playing.
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Once per frame, with the unscaled frame time in seconds.
    virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
