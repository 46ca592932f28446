/*
 * Checks how a float becomes text with a limited number of decimals, two unless another count is
 * given. The expected texts follow from two roundings: first to seven significant digits, then to
 * the wanted decimals with halves going away from zero. Trailing zeros and the minus of a zero
 * result are dropped.
 */
#include "game/lib/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"

namespace {

using Bramble::NumberText;

TEST(NumberTextTest, AtMostTwoDecimalsWithoutTrailingZeros) {
    // For example, 2.675f is stored slightly below 2.675; seven digits make it 2.675000 again,
    // which then rounds up to 2.68.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},
        {-0.0f, "0"},
        {2, "2"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {-1.5f, "-1.5"},
        {1234.567f, "1234.57"},
        {1.204f, "1.2"},
        {9.999f, "10"},
        {99.995f, "100"},
        {0.004f, "0"},
        {1e-10f, "0"},
        {-0.001f, "0"},  // no "-0"
        // Stored as 0.00499999988...: the 7-digit text 0.005000 rounds up.
        {0.005f, "0.01"},
        {2.675f, "2.68"},
        // Only seven significant digits survive.
        {123456789.0f, "123456800"},
        {16777216.0f, "16777220"},
        {1e20f, "100000000000000000000"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(NumberText::Format(value), expected) << value;
}

TEST(NumberTextTest, OtherDecimalCountsRoundHalfAwayFromZero) {
    // Rounding halves to even would give "2" here and "0" for 0.5, while 3.5 gives "4" under both
    // rules.
    EXPECT_EQ(NumberText::Format(2.5f, 0), "3");
    EXPECT_EQ(NumberText::Format(3.5f, 0), "4");
    EXPECT_EQ(NumberText::Format(0.5f, 0), "1");
    EXPECT_EQ(NumberText::Format(-2.5f, 0), "-3");
    EXPECT_EQ(NumberText::Format(0.4f, 0), "0");
    EXPECT_EQ(NumberText::Format(1.23456f, 4), "1.2346");
    EXPECT_EQ(NumberText::Format(0.000123f, 4), "0.0001");
    EXPECT_THROW(NumberText::Format(1.0f, -1), engine::ArgumentOutOfRangeException);
}

}  // namespace
