#pragma once
// A small map that iterates in the order keys were first added; the sequence files store
// their numbers in that order.
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Bramble {

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const std::string& key) const { return index_.count(key) != 0; }

    // Sets the value; a new key goes to the end.
    void Set(const std::string& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Bramble
