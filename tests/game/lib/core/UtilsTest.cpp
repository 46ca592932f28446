/*
 * Checks the helpers in Utils with tables of inputs and expected results, and the random ones by
 * drawing many times. The random tests run on fixed seeds, so a result repeats from run to run
 * although the limits are statistical. Several also compare the next number of a generator with
 * that of a fresh one on the same seed, which shows exactly how many draws a call took. Failure
 * cases check both the exception and that the list or generator was left untouched.
 */
#include "game/lib/core/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace {
// The values run from 0 to 3 without a gap, so a test can compare drawn values as plain integers.
enum class Rarity { Common, Rare, Epic, Legendary };
// The gaps matter: code that counted up from 0 would give 0, 1, 2 here instead of 0, 5, 9.
enum class Gap { Low = 0, Mid = 5, High = 9 };
}  // namespace
// C++ cannot list the values of an enum by itself, so each enum is registered with its values
// before a test asks for them.
BRAMBLE_ENUM_VALUES(Rarity, Common, Rare, Epic, Legendary)
BRAMBLE_ENUM_VALUES(Gap, Low, Mid, High)

namespace {

using Bramble::Utils;
using engine::Vector2;

// Every test that draws seeds the engine generator itself, so runs do not depend on order.
class UtilsRandomTest : public ::testing::Test {
protected:
    // Tests that build their own Rng with this same seed use it to see how far the engine
    // generator has moved, so the two numbers must stay equal.
    void SetUp() override { engine::Random::InitState(20240611); }
};

TEST(UtilsTest, OutsideCountsTheBorderAsInside) {
    const Vector2 bottomLeft{0, 0}, topRight{10, 5};
    struct Case {
        Vector2 point;
        bool outside;
    };
    const Case cases[] = {
        {{5, 2}, false},    {{0, 0}, false},   {{10, 5}, false},   {{0, 5}, false},
        {{10, 0}, false},   {{5, 0}, false},   {{-0.1f, 2}, true}, {{10.1f, 2}, true},
        {{5, -0.1f}, true}, {{5, 5.1f}, true}, {{-1, -1}, true},   {{11, 6}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Outside(c.point, bottomLeft, topRight), c.outside) << c.point.x << ", " << c.point.y;
    }
}

TEST(UtilsTest, IsNullOrEmpty) {
    const std::vector<int> empty, one{1};
    // The element type is spelled out because a null pointer gives the compiler nothing to deduce
    // it from.
    EXPECT_TRUE(Utils::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(Utils::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Utils::IsNullOrEmpty(&one));
}

TEST(UtilsTest, GetValuesListsDeclaredValuesAscending) {
    const auto& values = Utils::GetValues<Gap>();
    EXPECT_EQ(std::vector<Gap>(values.begin(), values.end()),
              (std::vector<Gap>{Gap::Low, Gap::Mid, Gap::High}));
    EXPECT_EQ(Utils::GetValues<Rarity>().size(), 4u);
}

TEST_F(UtilsRandomTest, GetRandomEnumDrawsEveryValueAndNothingElse) {
    std::set<int> seen;
    // About 100 hits are expected for each of the four values, so a missing one means it cannot be
    // drawn. A value outside the enum would show up as an extra member of the set.
    for (int i = 0; i < 400; ++i) seen.insert(static_cast<int>(Utils::GetRandom<Rarity>()));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(UtilsRandomTest, GetRandomListReachesEveryElement) {
    const std::vector<std::string> list{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(Utils::GetRandom(list));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(UtilsRandomTest, GetRandomOfAnEmptyListIsAnIndexError) {
    std::vector<int> empty;
    EXPECT_THROW(Utils::GetRandom(empty), engine::IndexOutOfRangeException);
}

TEST_F(UtilsRandomTest, ShuffleOfOneOrNoElementDrawsNothing) {
    std::vector<int> one{42};
    std::vector<int> none;
    Utils::Shuffle(one);
    Utils::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{42});
    // The engine generator is exactly where the seed left it.
    engine::Rng fresh(20240611);
    EXPECT_EQ(engine::Random::Engine().NextU64(), fresh.NextU64());
}

TEST_F(UtilsRandomTest, ShuffleIsAPermutation) {
    std::vector<int> values(50);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int> shuffled = values;
    Utils::Shuffle(shuffled);
    // An unchanged order of 50 elements has a chance of 1 in 50!, so equality would mean that
    // nothing was shuffled.
    EXPECT_NE(shuffled, values);
    // Sorting both checks at once that no element was lost and none was doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, values);
}

TEST_F(UtilsRandomTest, ShuffleReachesEveryOrderOfThree) {
    // A swap partner drawn from [0, i) instead of [0, i] would only ever produce the two
    // rotations; an element must be able to stay where it is.
    std::set<std::vector<int>> orders;
    // Three elements have 3! = 6 orders, so each is expected about 100 times.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{1, 2, 3};
        Utils::Shuffle(v);
        orders.insert(v);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(UtilsRandomTest, RandomGaussianIsCentredAndSpreadByStdDev) {
    engine::Rng rng(7);
    const int n = 4000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        // The arguments are minimum, maximum, spread and generator. The centre is the middle of
        // the range, (0 + 100) / 2 = 50, and the ends are five deviations away, so clamping hardly
        // disturbs the figures.
        const double v = Utils::RandomGaussian(0.0, 100.0, 10.0, &rng);
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / n;
    // The variance is the mean of the squares less the square of the mean, so two running sums are
    // enough.
    const double sd = std::sqrt(sumSq / n - mean * mean);
    // The mean of 4000 draws with a deviation of 10 varies by about 10 / sqrt(4000) = 0.16, so a
    // tolerance of 1 is over six times that.
    EXPECT_NEAR(mean, 50.0, 1.0);
    EXPECT_NEAR(sd, 10.0, 0.7);
    // Without any spread the result is exactly the middle, (2 + 4) / 2 = 3.
    EXPECT_EQ(Utils::RandomGaussian(2.0, 4.0, 0.0, &rng), 3.0);
}

TEST_F(UtilsRandomTest, RandomGaussianIsClampedToTheRange) {
    engine::Rng rng(11);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 500; ++i) {
        // With a deviation of 1000 around a range one unit wide, almost every draw falls outside
        // and is clamped. A clamped result is the limit itself, so the exact comparisons below are
        // sound.
        const double v = Utils::RandomGaussian(2.0, 3.0, 1000.0, &rng);
        ASSERT_GE(v, 2.0);
        ASSERT_LE(v, 3.0);
        sawMin |= v == 2.0;
        sawMax |= v == 3.0;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST_F(UtilsRandomTest, RandomGaussianWithMinAboveMaxThrowsWithoutDrawing) {
    engine::Rng rng(3);
    EXPECT_THROW(Utils::RandomGaussian(5.0, 4.0, 1.0, &rng), engine::ArgumentException);
    EXPECT_THROW(Utils::RandomGaussian(5.0, 4.0, 1.0), engine::ArgumentException);
    // Integer arguments select the version with an exclusive maximum, which has to reject the
    // range as well.
    EXPECT_THROW(Utils::RandomGaussian(5, 4, 1.0), engine::ArgumentException);
    // Both generators still give their first number, so the range was checked before anything was
    // drawn.
    EXPECT_EQ(rng.NextU64(), engine::Rng(3).NextU64());
    EXPECT_EQ(engine::Random::Engine().NextU64(), engine::Rng(20240611).NextU64());
}

TEST_F(UtilsRandomTest, RandomGaussianWithoutGeneratorFollowsTheEngineSeed) {
    const double first = Utils::RandomGaussian(0.0, 1.0, 0.3);
    // It takes exactly one draw from the engine generator (the seed of its own generator).
    engine::Rng reference(20240611);
    reference.NextU64();
    EXPECT_EQ(engine::Random::Engine().NextU64(), reference.NextU64());

    // Seeding again must repeat the first result, although the call was given no generator.
    engine::Random::InitState(20240611);
    EXPECT_EQ(Utils::RandomGaussian(0.0, 1.0, 0.3), first);
}

TEST_F(UtilsRandomTest, RandomGaussianWithGeneratorLeavesTheEngineAlone) {
    engine::Rng a(99), b(99);
    EXPECT_EQ(Utils::RandomGaussian(-1.0, 1.0, 0.5, &a), Utils::RandomGaussian(-1.0, 1.0, 0.5, &b));
    EXPECT_EQ(engine::Random::Engine().NextU64(), engine::Rng(20240611).NextU64());
}

TEST_F(UtilsRandomTest, IntegerRandomGaussianStaysBelowMaxExclusive) {
    engine::Rng rng(5);
    std::set<int> seen;
    // The huge spread throws practically every draw beyond an end. The low side gives 0, the high
    // side gives 3 and is pulled in to 2, and 1 is left out.
    for (int i = 0; i < 500; ++i) seen.insert(Utils::RandomGaussian(0, 3, 1e9, &rng));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));  // clamped to an end, and the top end is pulled in

    seen.clear();
    // A moderate spread reaches both ends and fills the middle. There are 20 possible results,
    // from -10 to 9, and more than 15 must turn up.
    for (int i = 0; i < 500; ++i) seen.insert(Utils::RandomGaussian(-10, 10, 6.0, &rng));
    EXPECT_EQ(*seen.begin(), -10);
    EXPECT_EQ(*seen.rbegin(), 9);
    EXPECT_GT(seen.size(), 15u);
}

TEST_F(UtilsRandomTest, RandomBiasedIntFavoursSmallResultsAboveBiasOne) {
    // Counts how many of 1000 results are under 5 and checks the range on the way. The maximum,
    // 10, is itself allowed here, unlike in the integer RandomGaussian.
    auto countBelowHalf = [](float bias) {
        int below = 0;
        for (int i = 0; i < 1000; ++i) {
            const int v = Utils::RandomBiasedInt(10, bias);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 10);
            below += v < 5;
        }
        return below;
    };
    // P(r^3 < 0.5) = 0.79; P(r < 0.5) = 0.5.
    EXPECT_GT(countBelowHalf(3.0f), 740);
    const int uniform = countBelowHalf(1.0f);
    // 500 are expected with a deviation of about 16, so the limits lie nearly four deviations out
    // on either side.
    EXPECT_GT(uniform, 440);
    EXPECT_LT(uniform, 560);
    EXPECT_EQ(Utils::RandomBiasedInt(0, 2.0f), 0);
}

TEST(UtilsTest, ResizeGrowsWithCopiesAndCutsTheTail) {
    std::vector<int> list{1, 2};
    Utils::Resize(list, 5, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 9, 9, 9}));
    EXPECT_GE(list.capacity(), 5u);

    Utils::Resize(list, 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 9}));
    // The size already fits, so the fill value 7 must not appear anywhere.
    Utils::Resize(list, 3, 7);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 9}));
    Utils::Resize(list, 0);
    EXPECT_TRUE(list.empty());

    std::vector<std::string> names{"a"};
    // Without a fill value the new element is a default one, here the empty string.
    Utils::Resize(names, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"a", ""}));
}

TEST(UtilsTest, ResizeToANegativeSizeThrowsAndKeepsTheList) {
    std::vector<int> list{1, 2, 3};
    // The size is signed, so -1 arrives as -1 and not as a huge unsigned number, and it is refused
    // before the list changes.
    EXPECT_THROW(Utils::Resize(list, -1, 0), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

// Results are compared with a tolerance because the cosine of 90 degrees is not exactly 0 in
// floating point. The 450 degree case is a full turn plus 90, so (3, 4) becomes (-4, 3).
TEST(UtilsTest, RotateVector2TurnsCounterClockwise) {
    struct Case {
        Vector2 v;
        float degrees;
        Vector2 expected;
    };
    const Case cases[] = {
        {{1, 0}, 90, {0, 1}},
        {{1, 0}, -90, {0, -1}},
        {{0, 1}, 90, {-1, 0}},
        {{2, 3}, 180, {-2, -3}},
        {{1, 1}, 45, {0, std::sqrt(2.0f)}},
        {{3, 4}, 0, {3, 4}},
        {{3, 4}, 360, {3, 4}},
        {{3, 4}, 450, {-4, 3}},
    };
    for (const Case& c : cases) {
        const Vector2 r = Utils::RotateVector2(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.degrees;
    }
}

// The range includes 0 but not 360, so whole turns such as 720 and -360 become 0. For -725, adding
// three turns gives 355.
TEST(UtilsTest, Clamp0360) {
    const std::pair<float, float> cases[] = {
        {-30, 330},      {720, 0},          {0, 0},      {360, 0}, {-360, 0},   {359.5f, 359.5f},
        {-0.5f, 359.5f}, {1080.25f, 0.25f}, {-725, 355}, {90, 90}, {-1e-5f, 0},  // 360 - 1e-5 is 360 in
                                                                                 // single precision; the
                                                                                 // result must still be below
                                                                                 // 360
    };
    for (const auto& [angle, expected] : cases) {
        const float r = Utils::Clamp0360(angle);
        EXPECT_FLOAT_EQ(r, expected) << angle;
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 360.0f);
    }
}

// A unit is used only from ten of it upwards: 9999 stays as it is and 10000 becomes 10K, while
// 9999999 is still 9999K. The rest is cut off, not rounded. T is the largest unit, so INT64_MAX
// gets a long number in front, and INT64_MIN is included because its positive counterpart does not
// fit in 64 bits.
TEST(UtilsTest, NumberToKMBAbbreviatesFromTenUnitsAndTruncates) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {9999, "9999"},
        {10000, "10K"},
        {99999, "99K"},
        {999999, "999K"},
        {9999999, "9999K"},
        {10000000, "10M"},
        {123456789, "123M"},
        {-12345, "-12K"},
        {-9999, "-9999"},
        {10'000'000'000'000, "10T"},
        // The threshold is compared in single precision: 9999999999 is 1e10 as a float.
        {9'999'999'999, "9B"},
        {INT64_MAX, "9223372T"},
        {INT64_MIN, "-9223372T"},
    };
    for (const auto& [number, expected] : cases) EXPECT_EQ(Utils::NumberToKMB(number), expected) << number;
}

// Unlike NumberToKMB, this changes unit at 1000 and keeps up to two decimals, without trailing
// zeros: 1234.5 gives 1.23K and 1500 gives 1.5K. Zero, negative numbers and NaN have no usable
// logarithm and give 0. EE is the last unit, so 1e30 becomes 1000EE.
TEST(UtilsTest, NumberToKMBWithDot) {
    const std::pair<float, const char*> cases[] = {
        {0, "0"},
        {-5, "0"},
        {NAN, "0"},
        {1e-30f, "0"},
        {0.5f, "0.5"},
        {999, "999"},
        {1000, "1K"},
        {1234.5f, "1.23K"},
        {1500, "1.5K"},
        {1e30f, "1000EE"},
        {2.5e12f, "2.5T"},
        {7e15f, "7AA"},
        {3.25e27f, "3.25EE"},
        // The logarithm is taken in single precision: just below a million counts as a million.
        {999999.875f, "1M"},
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(Utils::NumberToKMBWithDot(n), expected) << n;
}

TEST(UtilsTest, GetBytesIsBigEndianAndGetIntReadsItBack) {
    EXPECT_EQ(Utils::GetBytes(0x01020304), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Utils::GetBytes(-2), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
    for (int32_t value : {0, 1, -1, 0x01020304, INT_MAX, INT_MIN, 123456789}) {
        // A named array made anew for each value, because GetInt reverses the one it is given.
        auto bytes = Utils::GetBytes(value);
        EXPECT_EQ(Utils::GetInt(bytes), value);
    }
}

TEST(UtilsTest, GetIntReversesItsArgumentInPlace) {
    std::vector<uint8_t> four{1, 2, 3, 4};
    EXPECT_EQ(Utils::GetInt(four), 0x01020304);
    EXPECT_EQ(four, (std::vector<uint8_t>{4, 3, 2, 1}));

    // The whole array is reversed; the first four bytes of the result are read.
    std::vector<uint8_t> five{1, 2, 3, 4, 5};
    // Reversed, the array is 5, 4, 3, 2, 1. The first four bytes are read with the lowest first,
    // so the original leading 1 drops out.
    EXPECT_EQ(Utils::GetInt(five), 0x02030405);
    EXPECT_EQ(five, (std::vector<uint8_t>{5, 4, 3, 2, 1}));
}

TEST(UtilsTest, GetIntOfTooFewBytesThrowsAndKeepsThem) {
    std::vector<uint8_t> three{1, 2, 3};
    // The length is checked before the reversal, otherwise the bytes would come back turned round.
    EXPECT_THROW(Utils::GetInt(three), engine::ArgumentException);
    EXPECT_EQ(three, (std::vector<uint8_t>{1, 2, 3}));
}

// C++ gives a remainder the sign of x, so -6 % 5 is -1, and adding 5 makes it 4. INT_MIN with 7
// leaves -2 and so 5. INT_MIN with -1 is there because the plain % overflows for that pair.
TEST(UtilsTest, ModMovesTheRemainderIntoZeroToM) {
    const std::tuple<int, int, int> ints[] = {
        {-1, 5, 4}, {7, 5, 2}, {-5, 5, 0},      {0, 5, 0},
        {-6, 5, 4}, {4, 5, 4}, {INT_MIN, 7, 5}, {INT_MIN, -1, 0},
    };
    for (const auto& [x, m, expected] : ints) EXPECT_EQ(Utils::Mod(x, m), expected) << x << " mod " << m;

    const std::tuple<float, float, float> floats[] = {
        {-1.5f, 5.0f, 3.5f},
        {7.25f, 5.0f, 2.25f},
        {-10.0f, 2.5f, 0.0f},
        {0.75f, 0.5f, 0.25f},
    };
    for (const auto& [x, m, expected] : floats)
        EXPECT_FLOAT_EQ(Utils::Mod(x, m), expected) << x << " mod " << m;

    EXPECT_THROW(Utils::Mod(3, 0), engine::ArgumentOutOfRangeException);
}

}  // namespace
