/*
 * Checks the Fu helpers that need no scene: ground-plane maths on x and z, a step towards a point,
 * fitting a vector to an enum, and short texts for large numbers. GetXZ also leaves its result in
 * the static cacheXZPos, which the next call overwrites, so it holds the latest result only.
 */
#include "game/lib/core/Fu.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {
enum class Slot { Head, Body, Feet, Back };
}  // namespace
BRAMBLE_ENUM_VALUES(Slot, Head, Body, Feet, Back)

namespace {

using Bramble::Fu;
using engine::Vector2;
using engine::Vector3;

TEST(FuTest, GroundPlaneConversionsAndCache) {
    EXPECT_EQ(Fu::FromXZ({4, 5}), Vector3(4, 0, 5));
    EXPECT_EQ(Fu::GetXZ({1, 2, 3}), Vector2(1, 3));
    EXPECT_EQ(Fu::cacheXZPos, Vector2(1, 3));
    // The return value is ignored on purpose; the call is made for its effect on the cache.
    Fu::GetXZ({-7, 0, 8});
    EXPECT_EQ(Fu::cacheXZPos, Vector2(-7, 8));
}

TEST(FuTest, GroundPlaneDistancesIgnoreHeight) {
    EXPECT_EQ(Fu::Pow2(-3), 9);
    EXPECT_FLOAT_EQ(Fu::XZMagnitude({3, 100, 4}), 5);
    // The differences are 3 in x and 4 in z, so 9 + 16 = 25; the heights 7 and -2 play no part.
    EXPECT_FLOAT_EQ(Fu::XZSqr({0, 7, 0}, {3, -2, 4}), 25);
    EXPECT_FLOAT_EQ(Fu::XZDistance({1, 7, 1}, {4, -2, 5}), 5);
}

TEST(FuTest, LootAtRotYFacesTheTarget) {
    struct Case {
        Vector3 pos, target;
        float yaw;
    };
    // Yaw 0 looks along +z and 90 along +x. The result can lie outside -180 to 180: the last case
    // gives 225, the same heading as -135, so angles must be normalised before they are compared.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0},    {{0, 0, 0}, {1, 0, 0}, 90}, {{0, 0, 0}, {-1, 0, 0}, -90},
        {{0, 0, 0}, {0, 0, -1}, 180}, {{0, 0, 0}, {2, 9, 2}, 45}, {{5, 1, 5}, {5, -3, 9}, 0},
        {{1, 0, 1}, {0, 0, 0}, 225},  // not normalised: atan2 gives -135 degrees
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Fu::LootAtRotY(c.pos, c.target), c.yaw, 1e-4f) << c.target.x << ", " << c.target.z;
    }
}

TEST(FuTest, MoveTowardsStepsAtMostTheDeltaAndLandsOnTarget) {
    struct Case {
        Vector3 position, target;
        float delta;
        Vector3 expected;
    };
    // The target is 5 away, so a delta of 2 covers two fifths of the way: (1.2, 1.6, 0). With a
    // distance of 0 there is no direction to move in, and dividing by it would give NaN, so the
    // position is returned as it is.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}},    {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},         {{0, 0, 0}, {3, 4, 0}, 0, {0, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, -1, {-0.6f, -0.8f, 0}},  // a negative delta moves away
        {{2, 2, 2}, {2, 2, 2}, -1, {2, 2, 2}},          // already there: stays, even moving away
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const Vector3 r = Fu::MoveTowards(c.position, c.target, c.delta);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-6f);
    }
}

TEST(FuTest, InitEnumArrayGivesOneSlotPerValueKeepingLeadingElements) {
    std::vector<int> empty;
    EXPECT_EQ(Fu::InitEnumArray<Slot>(empty), (std::vector<int>{0, 0, 0, 0}));

    std::vector<int> exact{1, 2, 3, 4};
    const int* before = exact.data();
    // The vector is changed in place and returned by reference; when the size already fits, its
    // storage stays the same.
    EXPECT_EQ(&Fu::InitEnumArray<Slot>(exact), &exact);
    EXPECT_EQ(exact.data(), before);

    std::vector<int> shorter{7, 8};
    EXPECT_EQ(Fu::InitEnumArray<Slot>(shorter), (std::vector<int>{7, 8, 0, 0}));
    std::vector<int> longer{1, 2, 3, 4, 5, 6};
    // Elements beyond the last enum value are dropped, here 5 and 6.
    EXPECT_EQ(Fu::InitEnumArray<Slot>(longer), (std::vector<int>{1, 2, 3, 4}));
}

TEST(FuTest, NumberToKMBKeepsTwoDecimals) {
    // The unit is chosen by size before rounding, so 999999 becomes 999.999 and then "1000K", not
    // "1M". T is the largest unit, so greater numbers just get longer. INT64_MIN is included
    // because its positive counterpart does not fit in an int64_t.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {-2500, "-2.5K"},
        {1004, "1K"},
        {1994, "1.99K"},
        // 1.005 and 1.995 are not exact in single precision; they still round up at two decimals.
        {1005, "1.01K"},
        {1995, "2K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {2500000000, "2.5B"},
        {999'999'999'999, "1000B"},
        {1'000'000'000'000, "1T"},
        {123'456'000'000'000, "123.46T"},
        {INT64_MAX, "9223372T"},
        {INT64_MIN, "-9223372T"},
    };
    for (const auto& [num, expected] : cases) EXPECT_EQ(Fu::NumberToKMB(num), expected) << num;
}

TEST(FuTest, ToMoneyText) {
    EXPECT_EQ(Fu::ToMoneyText(2500000000), "$2.5B");
    EXPECT_EQ(Fu::ToMoneyText(0), "$0");
    EXPECT_EQ(Fu::ToMoneyText(999), "$999");
    // The currency sign goes in front of the finished number text, so it stands before the minus.
    EXPECT_EQ(Fu::ToMoneyText(-2500), "$-2.5K");
}

}  // namespace
