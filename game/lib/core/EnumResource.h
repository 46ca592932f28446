#pragma once
// One item per value of an enumeration (a colour per rarity, a parent per skin part), authored
// as a plain array in value order and read by enumeration value, without a hand-written switch.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "game/lib/core/EnumValues.h"

namespace Bramble {

template <ListedEnum TEnum, class TItem>
class EnumResource {
public:
    // items[i] belongs to the i-th declared value of TEnum, ascending. Filled by the content;
    // nothing resizes it at run time.
    std::vector<TItem> items;

    // All declared values of TEnum, ascending.
    static constexpr const auto& Keys() { return EnumValues<TEnum>::values; }
    std::vector<TItem>& Values() { return items; }
    const std::vector<TItem>& Values() const { return items; }
    int Count() const { return static_cast<int>(items.size()); }

    // Position of the value among the declared values; -1 for a value that is not declared.
    static int IndexOf(TEnum enumValue) {
        const auto& keys = Keys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == enumValue) return static_cast<int>(i);
        }
        return -1;
    }

    // The item of a value. An undeclared value, or one past the end of a short `items`, throws
    // IndexOutOfRangeException.
    TItem& operator[](TEnum key) { return ItemAt(items, IndexOf(key)); }
    const TItem& operator[](TEnum key) const { return ItemAt(items, IndexOf(key)); }

    // Walks the declared values in order, yielding (key, item); it throws on reaching a value
    // whose item is missing. Extra items beyond the last value are not visited.
    template <class Item>
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::pair<TEnum, Item&>;
        using reference = value_type;

        using Items = std::conditional_t<std::is_const_v<Item>, const std::vector<TItem>, std::vector<TItem>>;

        Iterator() = default;
        Iterator(Items* items, std::size_t index) : items_(items), index_(index) {}

        value_type operator*() const { return {Keys()[index_], ItemAt(*items_, static_cast<int>(index_))}; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Items* items_ = nullptr;
        std::size_t index_ = 0;
    };

    Iterator<TItem> begin() { return {&items, 0}; }
    Iterator<TItem> end() { return {&items, Keys().size()}; }
    Iterator<const TItem> begin() const { return {&items, 0}; }
    Iterator<const TItem> end() const { return {&items, Keys().size()}; }

private:
    template <class Items>
    static auto& ItemAt(Items& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            throw engine::IndexOutOfRangeException();
        return list[static_cast<std::size_t>(index)];
    }
};

}  // namespace Bramble
