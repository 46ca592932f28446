#pragma once
// A loaded sound, shared by every voice that plays it. Clips come from SoundManager::LoadClip,
// which caches them by name; the audio data itself lives in the back end.
#include <string>

namespace engine {

class AudioClip {
public:
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }    // samples per second of the file
    long long Samples() const { return samples_; }  // frames per channel
    float Length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f;
    }  // seconds

private:
    friend class SoundManager;
    std::string name_;
    int channels_ = 0;
    int frequency_ = 0;
    long long samples_ = 0;
    int handle_ = 0;      // the back end's id for the audio data
    int generation_ = 0;  // which opening of the back end the handle belongs to
};

}  // namespace engine
