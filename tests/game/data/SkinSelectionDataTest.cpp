// Owning and wearing skins of one kind.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/SkinSelectionData.h"

namespace {

// Checks which skins of one kind count as owned, which one is worn and whether there is a new one.
// Ids run from 0 to the total minus 1; 0 is owned without being listed, and a leading -1 in the
// list stands for all of them. The helper writes the owned list directly, past the checks in
// SetOwned, so tests can start from any list.
SkinSelectionData Selection(int total, std::vector<int> owned) {
    SkinSelectionData s;
    s.Init(total);
    s.ownedId = std::move(owned);
    return s;
}

std::vector<int> NotOwned(const SkinSelectionData& s) {
    std::vector<int> ids;
    for (int id : s.GetAllNotOwned()) ids.push_back(id);
    return ids;
}

}  // namespace

TEST(SkinSelectionData, GetOwned) {
    const SkinSelectionData some = Selection(5, {3, 1});
    const SkinSelectionData all = Selection(5, {-1});
    struct Case {
        const SkinSelectionData* s;
        int id;
        bool owned;
    };
    // With a total of 5, id 5 is just out of range. Once everything is owned the id isn't checked
    // at all, so 99 and -7 pass too.
    const Case cases[] = {
        {&some, 0, true},   {&some, 1, true}, {&some, 2, false}, {&some, 3, true}, {&some, 5, false},
        {&some, -1, false}, {&all, 4, true},  {&all, 99, true},  {&all, -7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s->GetOwned(c.id), c.owned) << c.id << (c.s == &all ? " (all)" : "");
}

TEST(SkinSelectionData, SetOwnedRefusesWhatCannotBeAdded) {
    SkinSelectionData s = Selection(5, {3});
    // Refused in turn: the id that is owned anyway, a negative one, one equal to the total, and
    // one already listed.
    EXPECT_FALSE(s.SetOwned(0));
    EXPECT_FALSE(s.SetOwned(-2));
    EXPECT_FALSE(s.SetOwned(5));
    EXPECT_FALSE(s.SetOwned(3));
    EXPECT_TRUE(s.SetOwned(4));
    EXPECT_TRUE(s.SetOwned(1));
    EXPECT_EQ(s.ownedId, (std::vector<int>{3, 4, 1}));  // order of acquisition

    s.SetOwnedAllSkin();
    EXPECT_TRUE(s.OwnedAll());
    // The single marker replaces the earlier ids, and adding an id after that is refused.
    EXPECT_EQ(s.ownedId, std::vector<int>{-1});
    EXPECT_FALSE(s.SetOwned(2));
    EXPECT_EQ(s.ownedId, std::vector<int>{-1});
}

TEST(SkinSelectionData, NotOwnedIdsAscendAndAreComputedWhileIterating) {
    // From ids 1 to 5, taking out 4 and 1 leaves 2, 3 and 5.
    EXPECT_EQ(NotOwned(Selection(6, {4, 1})), (std::vector<int>{2, 3, 5}));
    EXPECT_TRUE(NotOwned(Selection(6, {-1})).empty());
    EXPECT_TRUE(NotOwned(Selection(1, {})).empty());
    EXPECT_EQ(NotOwned(Selection(3, {-2})), (std::vector<int>{1, 2}));  // only a leading -1 means all

    SkinSelectionData s = Selection(6, {});
    std::vector<int> seen;
    for (int id : s.GetAllNotOwned()) {
        seen.push_back(id);
        // Ownership is looked up when an id is reached, so 3 drops out although the walk had
        // already begun.
        if (id == 1) s.SetOwned(3);  // owned during the walk: skipped when reached
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
}

TEST(SkinSelectionData, CurrentIdClampsOnReadOnly) {
    SkinSelectionData s = Selection(4, {});
    s.SetCurrentId(9);
    // The stored id stays 9; reading limits it to 3, the last of four.
    EXPECT_EQ(s.equipId, 9);
    EXPECT_EQ(s.CurrentId(), 3);
    s.SetCurrentId(-3);
    EXPECT_EQ(s.CurrentId(), 0);
    SkinSelectionData before;  // before Init the total is unknown
    before.equipId = 2;
    EXPECT_EQ(before.CurrentId(), 0);
}

TEST(SkinSelectionData, NewFlag) {
    SkinSelectionData s;
    EXPECT_FALSE(s.HasNew());
    s.newId = -1;
    EXPECT_FALSE(s.HasNew());
    s.newId = 2;
    EXPECT_TRUE(s.HasNew());
}
