#pragma once
// The latest `limit` items of a stream that never ends (log lines, sound starts), in slots
// that are used again: once the ring is full a new item takes the oldest one's slot and its
// storage, so keeping the latest costs no allocation. Read oldest first.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class LatestRing {
public:
    explicit LatestRing(size_t limit) : limit_(limit) {}

    // The slot for a new item, still holding what it held before (the caller sets every part):
    // a new slot until the ring holds `limit`, then the oldest item's.
    T& Next() {
        if (count_ < slots_.size()) return slots_[(first_ + count_++) % slots_.size()];
        if (slots_.size() < limit_) {
            if (slots_.capacity() == slots_.size()) slots_.reserve(limit_);
            ++count_;
            return slots_.emplace_back();
        }
        T& oldest = slots_[first_];
        first_ = (first_ + 1) % slots_.size();
        return oldest;
    }
    // Makes every slot now, each readied by `ready` (room for a usual item, say).
    template <class Ready>
    void MakeSlots(Ready ready) {
        if (slots_.size() == limit_) return;
        slots_.resize(limit_);
        for (T& slot : slots_) ready(slot);
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t Limit() const { return limit_; }
    // The i-th item, oldest first.
    const T& operator[](size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    // Forgets the items; the slots stay for the next ones.
    void Clear() {
        first_ = 0;
        count_ = 0;
    }

private:
    std::vector<T> slots_;
    size_t limit_;
    size_t first_ = 0;  // the oldest item's slot
    size_t count_ = 0;
};

}  // namespace engine
