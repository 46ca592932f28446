/*
 * Simulates playback without a device: Start gives a voice its clip's length as time left, Update
 * counts that down, and a voice is playing for as long as it stays in the list. Starts also go to
 * a record that stopping voices or freeing clips leaves untouched.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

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
    const NullVoice started{voice, clip.Length(), loop, volume};
    // An id already listed is restarted in place, so it has one entry at most.
    if (NullVoice* v = Find(voice))
        *v = started;
    else
        voices_.push_back(started);
    AudioPlayRecord* r = &record_.Next();
    r->clip.assign(clip.Name());
    r->category = category;
    r->volume = volume;
    r->loop = loop;
    r->time = Time::TimeAsDouble();
    r->frame = Time::FrameCount();
    return true;
}

NullAudioBackend::NullVoice* NullAudioBackend::Find(int voice) {
    for (NullVoice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (NullVoice* v = Find(voice)) v->volume = volume;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(voices_, [voice](const NullVoice& v) { return v.id == voice; });
}

bool NullAudioBackend::IsPlaying(int voice) {
    return Find(voice) != nullptr;
}

void NullAudioBackend::Update(float unscaledDeltaTime) {
    if (paused_) return;
    for (NullVoice& v : voices_) {
        if (!v.loop) v.remaining -= unscaledDeltaTime;
    }
    // Zero left counts as ended: a clip of 0.5 s is gone after two updates of 0.25 s.
    std::erase_if(voices_, [](const NullVoice& v) { return !v.loop && v.remaining <= 0; });
}

}  // namespace engine
