#pragma once
// What the sound manager started and what is sounding now. The null back end keeps the latest
// AudioPlayRecords, so tests and the event log can see what a headless run would have played.
#include <cstddef>
#include <iterator>
#include <string>

#include "engine/audio/AudioCategory.h"
#include "engine/core/LatestRing.h"

namespace engine {

struct AudioPlayRecord {
    std::string clip;
    AudioCategory category = AudioCategory::Sound;
    float volume = 1;  // effective volume at the start, 0..1 (master, category and mute applied)
    bool loop = false;
    double time = 0;  // game time of the start, seconds
    int frame = 0;    // Time::FrameCount() of the start
};

// The kept records, oldest first: a view of a ring that holds the latest starts. It reads like
// a vector (size, [], back, a range-for) and stays valid until the next start or clear.
class AudioPlayRecords {
public:
    AudioPlayRecords() = default;
    explicit AudioPlayRecords(const LatestRing<AudioPlayRecord>* ring) : ring_(ring) {}

    size_t size() const { return ring_ ? ring_->size() : 0; }
    bool empty() const { return size() == 0; }
    const AudioPlayRecord& operator[](size_t i) const { return (*ring_)[i]; }
    const AudioPlayRecord& front() const { return (*this)[0]; }
    const AudioPlayRecord& back() const { return (*this)[size() - 1]; }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AudioPlayRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const AudioPlayRecord*;
        using reference = const AudioPlayRecord&;
        Iterator(const AudioPlayRecords* records, size_t i) : records_(records), i_(i) {}
        reference operator*() const { return (*records_)[i_]; }
        pointer operator->() const { return &(*records_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const AudioPlayRecords* records_;
        size_t i_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    const LatestRing<AudioPlayRecord>* ring_ = nullptr;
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
