#pragma once
// A list of listeners that a control tells when something happens (a click, a new value).
// Listeners may add or remove listeners, or destroy the control, while being told: each call
// works on a snapshot of the list taken when it started. The snapshot shares the listeners
// (nothing they capture is copied) and lives apart from the control, in lists kept per depth of
// nested calls whose room is made as listeners are added, so telling the listeners in play
// allocates nothing.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/NestedLists.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
        Snapshots().Reserve(KEPT_DEPTHS, listeners_.size());
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        typename NestedLists<ListenerPtr>::Lease lease(Snapshots());
        std::vector<ListenerPtr>& snapshot = lease.List();
        for (const auto& e : listeners_) snapshot.push_back(e.fn);
        // By index: a nested call of another depth never touches this list.
        for (size_t i = 0; i < snapshot.size(); ++i) {
            if (snapshot[i] && *snapshot[i]) (*snapshot[i])(args...);
        }
        // The lease empties the list as it ends: the listeners go with their control.
    }

private:
    static constexpr size_t KEPT_DEPTHS = 4;  // nested calls whose lists get room as listeners come
    using ListenerPtr = std::shared_ptr<const Listener>;
    static NestedLists<ListenerPtr>& Snapshots() {
        thread_local NestedLists<ListenerPtr> lists;
        return lists;
    }

    struct Entry {
        int id;
        ListenerPtr fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
