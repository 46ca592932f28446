#pragma once
// The silent mixer of headless runs and machines without sound: voices keep their state and
// end after their clip's length, and each start is recorded with clip, category, volume and
// time. The record keeps the latest RECORD_LIMIT starts, so a long run's memory stays flat; once
// it is full a start reuses the oldest record's room.
#include <vector>

#include "engine/audio/AudioPlayRecord.h"
#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    NullAudioBackend() { voices_.reserve(VOICE_ROOM); }
    const char* Name() const override { return "null"; }
    int LoadClip(const std::vector<uint8_t>& wavBytes, std::string& error) override;
    void FreeClips() override;
    bool Start(int voice, int clipHandle, const AudioClip& clip, AudioCategory category, float volume,
               bool loop, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update(float unscaledDeltaTime) override;

    static constexpr size_t RECORD_LIMIT = 1024;
    // Voices sounding at once that fit without the list growing (a game plays a handful).
    static constexpr size_t VOICE_ROOM = 32;

    AudioPlayRecords Record() const { return AudioPlayRecords(&record_); }
    void ClearRecord() { record_.Clear(); }

private:
    struct NullVoice {
        int id = 0;
        double remaining = 0;  // seconds of sound left; looping voices never run out
        bool loop = false;
        float volume = 0;
    };
    NullVoice* Find(int voice);
    // A flat list (few voices play at once): starting a voice reuses its room.
    std::vector<NullVoice> voices_;
    LatestRing<AudioPlayRecord> record_{RECORD_LIMIT};
    int nextClip_ = 1;
    bool paused_ = false;
};

}  // namespace engine
