#include "engine/audio/internal/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;  // ~23 ms at 44.1 kHz: short enough for a jump to feel immediate
constexpr int CHANNELS = 24;         // channel 0 is music, the rest play effects and interface sounds
constexpr int MUSIC_CHANNEL = 0;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::Impl {
    std::vector<Mix_Chunk*> chunks;  // handle - 1
    // The voice each channel was last started for (0: none). Voice ids are never reused, so a
    // channel handed to a newer voice no longer answers for the old one; a start writes a slot
    // instead of adding to a map.
    std::array<int, CHANNELS> channelVoice{};
    bool paused = false;

    // The channel that still plays the voice (the mixer has not finished it), or -1.
    int LiveChannel(int voice) const {
        if (voice == 0) return -1;
        for (int c = 0; c < CHANNELS; ++c) {
            if (channelVoice[static_cast<size_t>(c)] == voice) return Mix_Playing(c) ? c : -1;
        }
        return -1;
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(1);  // the music channel is never handed out to effects
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}

SdlAudioBackend::~SdlAudioBackend() {
    FreeClips();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::LoadClip(const std::vector<uint8_t>& wavBytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return 0;
    }
    impl_->chunks.push_back(chunk);
    return static_cast<int>(impl_->chunks.size());
}

void SdlAudioBackend::FreeClips() {
    Mix_HaltChannel(-1);  // a chunk must not be freed while a channel still reads it
    for (Mix_Chunk* c : impl_->chunks) Mix_FreeChunk(c);
    impl_->chunks.clear();
    impl_->channelVoice.fill(0);
}

bool SdlAudioBackend::Start(int voice, int clipHandle, const AudioClip&, AudioCategory category, float volume,
                            bool loop, bool paused) {
    if (clipHandle < 1 || clipHandle > static_cast<int>(impl_->chunks.size())) return false;
    Mix_Chunk* chunk = impl_->chunks[static_cast<size_t>(clipHandle - 1)];
    int channel = -1;
    if (category == AudioCategory::Music) {
        channel = MUSIC_CHANNEL;
        Mix_HaltChannel(channel);
    } else {
        for (int c = 1; c < CHANNELS; ++c) {
            if (!Mix_Playing(c)) {
                channel = c;
                break;
            }
        }
        if (channel < 0) return false;
    }
    // The level goes on before the start so the first buffer is already at the right volume.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return false;
    if (paused) Mix_Pause(channel);
    impl_->channelVoice[static_cast<size_t>(channel)] = voice;
    return true;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (int c = impl_->LiveChannel(voice); c >= 0) Mix_Volume(c, MixerVolume(volume));
}

void SdlAudioBackend::Stop(int voice) {
    if (int c = impl_->LiveChannel(voice); c >= 0) {
        Mix_HaltChannel(c);
        impl_->channelVoice[static_cast<size_t>(c)] = 0;
    }
}

bool SdlAudioBackend::IsPlaying(int voice) {
    return impl_->LiveChannel(voice) >= 0;
}

void SdlAudioBackend::SetPaused(bool paused) {
    impl_->paused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudioBackend::Update(float) {
    // Nothing to forget: a finished voice's slot is taken by the channel's next start.
}

}  // namespace engine
