#include "engine/audio/internal/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
    std::vector<int> channelVoice = std::vector<int>(CHANNELS, 0);
    std::unordered_map<int, int> voiceChannel;
    bool paused = false;

    // The channel still belongs to the voice and the mixer has not finished it.
    bool Live(int voice) const {
        auto it = voiceChannel.find(voice);
        return it != voiceChannel.end() && channelVoice[static_cast<size_t>(it->second)] == voice &&
               Mix_Playing(it->second);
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
    std::fill(impl_->channelVoice.begin(), impl_->channelVoice.end(), 0);
    impl_->voiceChannel.clear();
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
    impl_->voiceChannel[voice] = channel;
    return true;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (impl_->Live(voice)) Mix_Volume(impl_->voiceChannel[voice], MixerVolume(volume));
}

void SdlAudioBackend::Stop(int voice) {
    if (impl_->Live(voice)) Mix_HaltChannel(impl_->voiceChannel[voice]);
    impl_->voiceChannel.erase(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) {
    return impl_->Live(voice);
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
    // Forget voices whose channel went quiet, so the map does not grow over a session.
    std::erase_if(impl_->voiceChannel, [&](const auto& entry) {
        return impl_->channelVoice[static_cast<size_t>(entry.second)] != entry.first ||
               !Mix_Playing(entry.second);
    });
}

}  // namespace engine
