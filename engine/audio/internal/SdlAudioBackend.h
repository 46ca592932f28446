#pragma once
// The SDL2_mixer back end: one reserved channel for music, a pool of channels for effects and
// interface sounds, clips decoded to the device format when they load.
#include <memory>
#include <string>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class SdlAudioBackend : public IAudioBackend {
public:
    // Opens the audio device; null with the reason when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    const char* Name() const override { return "sdl"; }
    int LoadClip(const std::vector<uint8_t>& wavBytes, std::string& error) override;
    void FreeClips() override;
    bool Start(int voice, int clipHandle, const AudioClip& clip, AudioCategory category, float volume,
               bool loop, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override;
    void Update(float unscaledDeltaTime) override;

private:
    SdlAudioBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
