#pragma once
// Lists lent one per depth of nesting, for work that can run again from inside itself: a
// trigger handler that removes a collider (which owes exits of its own), an OnEnable that
// switches another object on. Each depth keeps its list's storage from one use to the next, so
// once warm, nested or not, nothing is allocated. One pool per thread of use.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class NestedLists {
public:
    // The holder's own list, empty; emptied again (its storage kept) when the lease ends.
    class Lease {
    public:
        explicit Lease(NestedLists& pool) : pool_(pool), list_(pool.Acquire()) {}
        ~Lease() {
            list_.clear();
            --pool_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& List() { return list_; }

    private:
        NestedLists& pool_;
        std::vector<T>& list_;
    };

    // Lists for the first `depths` depths, each with room for `room` items.
    void Reserve(size_t depths, size_t room) {
        while (lists_.size() < depths) lists_.emplace_back();
        for (std::vector<T>& list : lists_) list.reserve(room);
    }

private:
    std::vector<T>& Acquire() {
        if (lists_.size() <= depth_) lists_.emplace_back();
        std::vector<T>& list = lists_[depth_++];
        list.clear();
        return list;
    }

    std::deque<std::vector<T>> lists_;  // a deque keeps its lists in place as it grows
    size_t depth_ = 0;
};

}  // namespace engine
