#pragma once
// A list of listeners that a control tells when something happens (a click, a new value).
// Listeners may add or remove listeners, or destroy the control, while being told: each call
// works on a snapshot of the list taken when it started. The snapshot shares the listeners
// (nothing they capture is copied) and lives apart from the control, in lists kept per depth of
// nested calls whose room is made as listeners are added, so telling the listeners in play
// allocates nothing.
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
        for (Snapshot& kept : KeptSnapshots())
            if (kept.capacity() < listeners_.size()) kept.reserve(listeners_.size());
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        thread_local int depth = 0;
        Snapshot own;
        auto& snapshot = depth < KEPT_DEPTHS ? KeptSnapshots()[depth] : own;
        struct Nesting {
            int& d;
            ~Nesting() { --d; }
        } nesting{++depth};
        snapshot.clear();
        for (const auto& e : listeners_) snapshot.push_back(e.fn);
        // By index: a nested call of another depth never touches this list.
        for (size_t i = 0; i < snapshot.size(); ++i) {
            if (snapshot[i] && *snapshot[i]) (*snapshot[i])(args...);
        }
        snapshot.clear();  // the listeners go with their control, not with the next call
    }

private:
    static constexpr int KEPT_DEPTHS = 4;
    using Snapshot = std::vector<std::shared_ptr<const Listener>>;
    static std::array<Snapshot, KEPT_DEPTHS>& KeptSnapshots() {
        thread_local std::array<Snapshot, KEPT_DEPTHS> kept;
        return kept;
    }

    struct Entry {
        int id;
        std::shared_ptr<const Listener> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
