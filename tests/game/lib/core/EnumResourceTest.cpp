/*
 * Checks a container that gives each declared value of an enum one item, found by the value's
 * position in the declaration. BRAMBLE_ENUM_VALUES supplies the list of values; indexing, IndexOf
 * and iteration follow that list, while Count and Values report the items as they are. The two
 * lengths may differ, and the last tests pin down what happens then.
 */
#include "game/lib/core/EnumResource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace {
enum class Tier { Common = 0, Rare = 1, Epic = 2, Mythic = 3 };
// The gaps tell position from number: C is 9 but has position 2. In Tier the two agree, so a
// mix-up would go unnoticed there.
enum class Sparse { A = 0, B = 5, C = 9 };
}  // namespace
BRAMBLE_ENUM_VALUES(Tier, Common, Rare, Epic, Mythic)
BRAMBLE_ENUM_VALUES(Sparse, A, B, C)

namespace {

using Bramble::EnumResource;

// Copies the pairs in iteration order, so that a whole pass can be compared in one step.
template <class TEnum, class TItem>
std::vector<std::pair<TEnum, TItem>> Collect(const EnumResource<TEnum, TItem>& resource) {
    std::vector<std::pair<TEnum, TItem>> pairs;
    for (auto [key, item] : resource) pairs.emplace_back(key, item);
    return pairs;
}

TEST(EnumResourceTest, ContiguousValuesMapToTheirPositions) {
    EnumResource<Tier, std::string> colors{{"grey", "blue", "purple", "gold"}};
    EXPECT_EQ(colors[Tier::Epic], "purple");
    EXPECT_EQ(colors.Count(), 4);
    EXPECT_EQ((EnumResource<Tier, std::string>::IndexOf(Tier::Mythic)), 3);

    const std::vector<std::pair<Tier, std::string>> expected{
        {Tier::Common, "grey"}, {Tier::Rare, "blue"}, {Tier::Epic, "purple"}, {Tier::Mythic, "gold"}};
    EXPECT_EQ(Collect(colors), expected);
}

TEST(EnumResourceTest, NonContiguousValuesUseTheirRankNotTheirNumber) {
    EnumResource<Sparse, int> resource{{10, 20, 30}};
    EXPECT_EQ(resource[Sparse::C], 30);
    EXPECT_EQ(resource[Sparse::B], 20);
    EXPECT_EQ((EnumResource<Sparse, int>::IndexOf(Sparse::C)), 2);
    const auto& keys = EnumResource<Sparse, int>::Keys();
    EXPECT_EQ(std::vector<Sparse>(keys.begin(), keys.end()),
              (std::vector<Sparse>{Sparse::A, Sparse::B, Sparse::C}));
}

TEST(EnumResourceTest, UndeclaredValueIsAnIndexError) {
    EnumResource<Sparse, int> resource{{10, 20, 30}};
    // The number 1 would be a valid position among three items, so using it directly would wrongly
    // return 20.
    const auto undeclared = static_cast<Sparse>(1);
    EXPECT_EQ((EnumResource<Sparse, int>::IndexOf(undeclared)), -1);
    EXPECT_THROW(resource[undeclared], engine::IndexOutOfRangeException);
    EXPECT_THROW(resource[undeclared] = 5, engine::IndexOutOfRangeException);
    // The failed write must throw before it touches an item.
    EXPECT_EQ(resource.items, (std::vector<int>{10, 20, 30}));
}

TEST(EnumResourceTest, WritesGoThroughToTheItems) {
    EnumResource<Tier, int> resource{{0, 0, 0, 0}};
    resource[Tier::Rare] = 7;
    EXPECT_EQ(resource.Values(), (std::vector<int>{0, 7, 0, 0}));
    // item refers to the stored element although the loop says auto, so the assignment changes the
    // container. For Rare that is 1 * 10 + 7 = 17.
    for (auto [key, item] : resource) item = static_cast<int>(key) * 10 + item;
    EXPECT_EQ(resource.Values(), (std::vector<int>{0, 17, 20, 30}));
}

TEST(EnumResourceTest, ShortItemsFailOnlyForTheMissingValues) {
    EnumResource<Tier, int> resource{{1, 2}};
    EXPECT_EQ(resource[Tier::Rare], 2);
    EXPECT_THROW(resource[Tier::Epic], engine::IndexOutOfRangeException);

    std::vector<Tier> visited;
    // The loop does not check the length up front: two values are visited, and the error comes on
    // reaching Epic.
    EXPECT_THROW(
        {
            for (auto [key, item] : resource) visited.push_back(key);
        },
        engine::IndexOutOfRangeException);
    EXPECT_EQ(visited, (std::vector<Tier>{Tier::Common, Tier::Rare}));
}

TEST(EnumResourceTest, ExtraItemsAreCountedButNotReachableByKey) {
    EnumResource<Sparse, int> resource{{1, 2, 3, 4, 5}};
    EXPECT_EQ(resource.Count(), 5);
    // Iteration ends with the three declared keys; the other two items can be reached through
    // Values.
    EXPECT_EQ(Collect(resource).size(), 3u);
    EXPECT_EQ(resource.Values().back(), 5);
}

}  // namespace
