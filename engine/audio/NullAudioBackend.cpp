#include "engine/audio/NullAudioBackend.h"

#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

int NullAudioBackend::LoadClip(const std::vector<uint8_t>&, std::string&) {
    return nextClip_++;
}

void NullAudioBackend::FreeClips() {
    voices_.clear();
}

bool NullAudioBackend::Start(int voice, int, const AudioClip& clip, AudioCategory category, float volume,
                             bool loop, bool) {
    voices_[voice] = NullVoice{clip.Length(), loop, volume};
    record_.push_back(
        AudioPlayRecord{clip.Name(), category, volume, loop, Time::TimeAsDouble(), Time::FrameCount()});
    return true;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::Stop(int voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::IsPlaying(int voice) {
    return voices_.count(voice) > 0;
}

void NullAudioBackend::Update(float unscaledDeltaTime) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        NullVoice& v = it->second;
        if (!v.loop) v.remaining -= unscaledDeltaTime;
        it = !v.loop && v.remaining <= 0 ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace engine
