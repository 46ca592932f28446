#include "game/services/remote/PendingEvents.h"

#include <algorithm>

void PendingEvents::Push(const std::string& name, const Parameters& parameters) {
    if (count_ == slots_.size()) {
        // Full: straighten the ring so the oldest is first, then add a slot at its end.
        std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
        head_ = 0;
        slots_.emplace_back();
    }
    Event& slot = slots_[(head_ + count_) % slots_.size()];
    slot.name.assign(name);
    slot.parameters.assign(parameters.begin(), parameters.end());
    ++count_;
}

void PendingEvents::Reserve(size_t events, size_t parameters) {
    if (slots_.size() < events) {
        // Straighten the ring first: new slots go at its end, after the oldest waiting event.
        std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
        head_ = 0;
        slots_.resize(events);
    }
    for (Event& slot : slots_) slot.parameters.reserve(parameters);
}

void PendingEvents::Pop() {
    if (count_ == 0) return;
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

void PendingEvents::Clear() {
    head_ = 0;
    count_ = 0;
}
