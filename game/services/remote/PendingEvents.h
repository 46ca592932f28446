#pragma once
// Analytics events waiting for the service, first in first out. The service takes one a frame
// and gameplay logs one at every checkpoint, so the queue keeps its slots: once it has been as
// long as it gets, queuing copies into kept strings and lists and allocates nothing.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

class PendingEvents {
public:
    using Parameters = std::vector<std::pair<std::string, engine::Value>>;
    struct Event {
        std::string name;
        Parameters parameters;
    };

    void Push(const std::string& name, const Parameters& parameters);
    // Room for `events` waiting events of up to `parameters` parameters each, made now (at
    // start), so the first events of play allocate nothing either. Waiting events stay in order.
    void Reserve(size_t events, size_t parameters);
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // The oldest event; valid until the next Push or Pop.
    const Event& Front() const { return slots_[head_]; }
    void Pop();
    void Clear();

private:
    std::vector<Event> slots_;  // a ring: count_ events from head_ on, wrapping at the end
    size_t head_ = 0;
    size_t count_ = 0;
};
