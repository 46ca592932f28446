/*
 * Tracks ownership of one skin kind as a list of ids, with a leading -1 standing for all of them.
 * Init must set the total before SetOwned, since ids at or above the total are refused.
 */
#include "game/data/SkinSelectionData.h"

#include <algorithm>

#include "engine/core/Log.h"

// The result is clamped, equipId is not: with 14 skins, a stored 20 gives 13.
int SkinSelectionData::CurrentId() const {
    // Before Init the total is 0; id 0 exists in every kind, so never answer below it.
    return std::clamp(equipId, 0, std::max(total - 1, 0));
}

void SkinSelectionData::Init(int total) {
    if (total == 0) {
        engine::Log::Error("SkinSelectionData total=0");
        total = 1;
    }
    this->total = total;
}

void SkinSelectionData::SetOwnedAllSkin() {
    // Replaces the list, so ids granted one by one are no longer recorded.
    ownedId = {-1};
}

bool SkinSelectionData::GetOwned(int id) const {
    // Comes before the range check, so with every skin owned even an id past the total counts as
    // owned.
    if (id == 0 || OwnedAll()) return true;
    if (id < 0 || id >= total) return false;
    return Contains(id);
}

bool SkinSelectionData::SetOwned(int id) {
    if (id <= 0 || OwnedAll() || id >= total || Contains(id)) return false;
    ownedId.push_back(id);
    return true;
}

bool SkinSelectionData::Contains(int id) const {
    return std::find(ownedId.begin(), ownedId.end(), id) != ownedId.end();
}

SkinSelectionData::NotOwnedRange::Iterator::Iterator(const SkinSelectionData* selection, int id)
    : selection_(selection), id_(id) {
    // Skips at once, so the first id read is already an unowned one. With a total of 5 and skin 2
    // owned, the walk gives 1, 3, 4.
    SkipOwned();
}

SkinSelectionData::NotOwnedRange::Iterator& SkinSelectionData::NotOwnedRange::Iterator::operator++() {
    ++id_;
    SkipOwned();
    return *this;
}

bool SkinSelectionData::NotOwnedRange::Iterator::operator==(std::default_sentinel_t) const {
    return selection_ == nullptr || id_ >= selection_->total;
}

void SkinSelectionData::NotOwnedRange::Iterator::SkipOwned() {
    while (selection_ != nullptr && id_ < selection_->total && selection_->Contains(id_)) ++id_;
}

SkinSelectionData::NotOwnedRange::Iterator SkinSelectionData::NotOwnedRange::begin() const {
    // A default iterator has no selection and equals the end, which makes the range empty.
    if (selection_->OwnedAll()) return Iterator();
    return Iterator(selection_, 1);
}
