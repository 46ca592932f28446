#pragma once
// Which skins of one kind the player owns and wears. Skin 0 of every kind is always owned;
// an ownedId list that starts with -1 means every skin of the kind is owned.
#include <cstddef>
#include <iterator>
#include <vector>

#include "game/lib/store/RecordFields.h"

class SkinSelectionData {
public:
    // Ids 1 .. total - 1 that are not owned, ascending, computed while iterating.
    class NotOwnedRange {
    public:
        class Iterator {
        public:
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const SkinSelectionData* selection, int id);
            int operator*() const { return id_; }
            Iterator& operator++();
            Iterator operator++(int) {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(std::default_sentinel_t) const;

        private:
            void SkipOwned();
            const SkinSelectionData* selection_ = nullptr;
            int id_ = 0;
        };

        explicit NotOwnedRange(const SkinSelectionData* selection) : selection_(selection) {}
        Iterator begin() const;
        std::default_sentinel_t end() const { return {}; }

    private:
        const SkinSelectionData* selection_;
    };

    int equipId = 0;
    std::vector<int> ownedId;
    int newId = 0;
    // The number of skins of this kind; not stored, set at every launch by Init.
    int total = 0;

    BRAMBLE_FIELDS(equipId, ownedId, newId)

    bool OwnedAll() const { return !ownedId.empty() && ownedId.front() == -1; }
    bool HasNew() const { return newId > 0; }
    // The worn skin, clamped to the skins that exist.
    int CurrentId() const;
    // Stores the value as given; reading clamps it.
    void SetCurrentId(int value) { equipId = value; }

    // A total of 0 is logged and read as 1 (only skin 0).
    void Init(int total);
    void SetOwnedAllSkin();
    bool GetOwned(int id) const;
    NotOwnedRange GetAllNotOwned() const { return NotOwnedRange(this); }
    // Adds `id` to the owned skins; false, changing nothing, when it is 0 or less, out of
    // range, already owned, or every skin is owned.
    bool SetOwned(int id);

private:
    bool Contains(int id) const;
};
