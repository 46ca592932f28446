/*
 * Checks the four number wrappers that hold a value XORed with a per-type key, and the text parser
 * and writer they share. A plain number goes in through a constructor or Parse, is stored as
 * encryptedValue, and comes out through a conversion, Decrypt or ToString. Floating-point types
 * apply the XOR to their bit pattern, so many tests compare bits rather than numbers. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Errors.h"
#include "game/lib/sheets/EncryptedDouble.h"
#include "game/lib/sheets/EncryptedFloat.h"
#include "game/lib/sheets/EncryptedInt.h"
#include "game/lib/sheets/EncryptedLong.h"

namespace {

using Gridmill::EncryptedDouble;
using Gridmill::EncryptedFloat;
using Gridmill::EncryptedInt;
using Gridmill::EncryptedLong;
using Gridmill::SheetNumberText;

// A plain number enters only through the explicit constructor or Parse; the plain value comes out
// implicitly.
static_assert(!std::is_convertible_v<int32_t, EncryptedInt>);
static_assert(!std::is_convertible_v<double, EncryptedDouble>);
// Text does not convert by itself either; it has to go through Parse, which can throw.
static_assert(!std::is_convertible_v<std::string_view, EncryptedFloat>);
static_assert(std::is_convertible_v<EncryptedLong, int64_t>);
static_assert(std::is_convertible_v<EncryptedFloat, float>);

TEST(EncryptedNumberTest, KeysAreDistinct) {
    const int64_t keys[] = {EncryptedInt::KEY, EncryptedLong::KEY, EncryptedFloat::KEY, EncryptedDouble::KEY};
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(keys[i], keys[j]);
    }
}

TEST(EncryptedNumberTest, TheFieldIsTheValueXorTheKey) {
    EXPECT_EQ(EncryptedInt(0).encryptedValue, EncryptedInt::KEY);
    // Every bit of -1 is set, so the XOR flips the whole key and leaves its complement.
    EXPECT_EQ(EncryptedInt(-1).encryptedValue, ~EncryptedInt::KEY);
    EXPECT_EQ(EncryptedLong(0).encryptedValue, EncryptedLong::KEY);
    EXPECT_EQ(EncryptedLong(-1).encryptedValue, ~EncryptedLong::KEY);
    EXPECT_EQ(EncryptedFloat(0.0f).encryptedValue, EncryptedFloat::KEY);
    // 0x3F800000 is the bit pattern of 1.0f. The XOR works on that pattern, not on the number 1.
    EXPECT_EQ(EncryptedFloat(1.0f).encryptedValue, 0x3F800000 ^ EncryptedFloat::KEY);
    EXPECT_EQ(EncryptedDouble(0.0).encryptedValue, EncryptedDouble::KEY);
    // Negative zero has only its sign bit set, and those 64 bits read as a signed integer are
    // INT64_MIN.
    EXPECT_EQ(EncryptedDouble(-0.0).encryptedValue, INT64_MIN ^ EncryptedDouble::KEY);
    // A default value is a plain zero.
    EXPECT_EQ(static_cast<int32_t>(EncryptedInt()), 0);
    EXPECT_EQ(EncryptedDouble().encryptedValue, EncryptedDouble::KEY);
}

TEST(EncryptedNumberTest, IntegersComeBackExactly) {
    for (int32_t v : {0, 1, -1, INT_MAX, INT_MIN, 123456}) {
        const EncryptedInt e(v);
        EXPECT_EQ(static_cast<int32_t>(e), v);
        EXPECT_EQ(EncryptedInt::Decrypt(e.encryptedValue), v);
        EXPECT_EQ(e.ToString(), std::to_string(v));
    }
    // 9'000'000'000 needs more than 32 bits, so a cut to int32_t anywhere on the way would show.
    for (int64_t v : {int64_t{0}, int64_t{-1}, INT64_MAX, INT64_MIN, int64_t{9'000'000'000}}) {
        const EncryptedLong e(v);
        EXPECT_EQ(static_cast<int64_t>(e), v);
        EXPECT_EQ(e.ToString(), std::to_string(v));
    }
}

TEST(EncryptedNumberTest, FloatBitPatternsSurvive) {
    const uint32_t patterns[] = {
        0x80000000u,  // -0
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC12345u,  // quiet NaN with payload
        0xFFC00001u,  // negative quiet NaN with payload
        0x7F812345u,  // signalling NaN
        0x00000001u,  // smallest subnormal
        0x7F7FFFFFu,  // largest finite
    };
    for (uint32_t bits : patterns) {
        const EncryptedFloat e(std::bit_cast<float>(bits));
        // Comparing as floats would not do here: a NaN never equals itself, and -0 equals +0. The
        // bits show a lost sign or NaN payload.
        EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(e)), bits) << std::hex << bits;
        EXPECT_EQ(std::bit_cast<uint32_t>(EncryptedFloat::Decrypt(e.encryptedValue)), bits)
            << std::hex << bits;
    }
}

TEST(EncryptedNumberTest, DoubleBitPatternsSurvive) {
    // In order: -0, +inf, -inf, a quiet NaN with payload, a signalling NaN, the smallest subnormal
    // and the largest finite value.
    const uint64_t patterns[] = {
        0x8000000000000000ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull, 0x7FF8000000ABCDEFull,
        0x7FF0000000000001ull, 0x0000000000000001ull, 0x7FEFFFFFFFFFFFFFull,
    };
    for (uint64_t bits : patterns) {
        const EncryptedDouble e(std::bit_cast<double>(bits));
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(e)), bits) << std::hex << bits;
        EXPECT_EQ(std::bit_cast<uint64_t>(EncryptedDouble::Decrypt(e.encryptedValue)), bits)
            << std::hex << bits;
    }
}

TEST(EncryptedNumberTest, DecryptThroughTheInterfaceBoxesThePlainType) {
    const EncryptedInt i(-5);
    const EncryptedLong l(int64_t{1} << 40);
    const EncryptedFloat f(2.5f);
    const EncryptedDouble d(-0.0);
    // Through the base pointer the caller does not know the number type. Decrypt without arguments
    // returns a variant, and std::get throws if it holds another type than the one asked for.
    const Gridmill::IEncryptedType* values[] = {&i, &l, &f, &d};

    EXPECT_EQ(std::get<int32_t>(values[0]->Decrypt()), -5);
    EXPECT_EQ(std::get<int64_t>(values[1]->Decrypt()), int64_t{1} << 40);
    EXPECT_EQ(std::get<float>(values[2]->Decrypt()), 2.5f);
    const double zero = std::get<double>(values[3]->Decrypt());
    // Both zeros compare equal to 0, so signbit is needed to see that the minus survived.
    EXPECT_TRUE(zero == 0 && std::signbit(zero));
}

TEST(EncryptedNumberTest, TextGivesTheSameValueAndTextAsThePlainNumber) {
    const EncryptedFloat f = EncryptedFloat::Parse("1.5");
    EXPECT_EQ(static_cast<float>(f), 1.5f);
    EXPECT_EQ(f.ToString(), "1.5");
    EXPECT_EQ(f.ToString(), SheetNumberText::ToString(1.5f));
    EXPECT_EQ(f, EncryptedFloat(1.5f));

    // The float is written with the digits a float needs. Widened to double first, 0.1f would come
    // out as about 0.100000001490116.
    EXPECT_EQ(EncryptedFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(EncryptedDouble(0.1).ToString(), "0.1");
    EXPECT_EQ(EncryptedDouble(-0.0).ToString(), "-0");
    // Blanks around the number and a leading plus sign are accepted.
    EXPECT_EQ(static_cast<int32_t>(EncryptedInt::Parse(" -42 ")), -42);
    EXPECT_EQ(static_cast<int64_t>(EncryptedLong::Parse("+9000000000")), 9'000'000'000);
}

TEST(EncryptedNumberTest, WrittenTextReadsBackToTheSameBits) {
    for (double v :
         {0.1, -0.0, 1e300, 5e-324, 123456789.125, -2.5, std::numeric_limits<double>::infinity()}) {
        const EncryptedDouble e(v);
        // Equality of the wrappers is on stored bits, so -0.0 must come back with its sign and
        // 5e-324, the smallest subnormal, must not turn into zero.
        EXPECT_EQ(EncryptedDouble::Parse(e.ToString()), e) << e.ToString();
    }
    // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already rounded to 16777216
    // before it is wrapped.
    for (float v : {0.1f, -0.0f, 3.4e38f, 1e-45f, 16777217.0f, -7.75f}) {
        const EncryptedFloat e(v);
        EXPECT_EQ(EncryptedFloat::Parse(e.ToString()), e) << e.ToString();
    }
    // Only NaN-ness is checked, since the text need not carry the payload bits.
    EXPECT_TRUE(std::isnan(static_cast<float>(EncryptedFloat::Parse(EncryptedFloat(NAN).ToString()))));
}

TEST(EncryptedNumberTest, AcceptedTextForms) {
    EXPECT_EQ(SheetNumberText::Parse<int32_t>("-2147483648"), INT_MIN);
    // Tabs and line ends around the number are skipped, and leading zeros are allowed.
    EXPECT_EQ(SheetNumberText::Parse<int32_t>("\t007\r\n"), 7);
    EXPECT_EQ(SheetNumberText::Parse<double>("1E3"), 1000.0);
    // A digit is needed on only one side of the point: this form has none before it, the next has
    // none after it.
    EXPECT_EQ(SheetNumberText::Parse<double>("-.5e-1"), -0.05);
    EXPECT_EQ(SheetNumberText::Parse<double>("2."), 2.0);
    EXPECT_EQ(SheetNumberText::Parse<float>("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SheetNumberText::Parse<float>("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(SheetNumberText::Parse<double>("NaN")));
    EXPECT_GT(SheetNumberText::Parse<float>("1e-40"), 0.0f);  // subnormal, still representable
}

TEST(EncryptedNumberTest, BadTextThrowsAndNothingIsMade) {
    // Integers take no fraction, exponent, hex prefix or digit grouping. "1e3" is refused here
    // although it is a valid double, and a number followed by other characters is refused as a
    // whole.
    const char* notInts[] = {"",    "   ", "abc", "1.5",  "1e3",   "12a",
                             "1 2", "+-1", "--1", "0x10", "1,000", "+"};
    for (const char* text : notInts) {
        EXPECT_THROW(EncryptedInt::Parse(text), engine::ArgumentException) << '"' << text << '"';
    }
    const char* notFloats[] = {"", "abc", "1,5", "1.5f", "1e", "0x1p3", "+-1", ". 5", "1.5.2"};
    for (const char* text : notFloats) {
        EXPECT_THROW(EncryptedDouble::Parse(text), engine::ArgumentException) << '"' << text << '"';
    }

    // Well-formed text whose value does not fit gets a different exception from malformed text.
    // The first two lie one past INT_MAX and one below INT64_MIN.
    EXPECT_THROW(EncryptedInt::Parse("2147483648"), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(EncryptedLong::Parse("-9223372036854775809"), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(EncryptedFloat::Parse("1e39"), engine::ArgumentOutOfRangeException);
    // Underflow counts as out of range: 1e-50 is below the smallest float subnormal, about
    // 1.4e-45, and would become 0. 1e-40 is still accepted because a subnormal can hold it.
    EXPECT_THROW(EncryptedFloat::Parse("1e-50"), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(EncryptedDouble::Parse("1e400"), engine::ArgumentOutOfRangeException);

    try {
        EncryptedInt::Parse("12a");
        FAIL();
    } catch (const engine::ArgumentException& e) {
        // The message quotes the rejected text, so bad sheet data can be traced to its cell
        // content.
        EXPECT_NE(std::string(e.what()).find("\"12a\""), std::string::npos) << e.what();
    }
}

TEST(EncryptedNumberTest, EqualPlainValuesGiveEqualFields) {
    // The key is fixed per type and nothing random is mixed in, so equal values can be compared
    // without decrypting them.
    EXPECT_EQ(EncryptedInt(77).encryptedValue, EncryptedInt(77).encryptedValue);
    EXPECT_EQ(EncryptedLong(-3), EncryptedLong(-3));
    EXPECT_NE(EncryptedLong(-3), EncryptedLong(3));
    EXPECT_EQ(EncryptedDouble(2.25), EncryptedDouble(2.25));
    // Equality is on the stored bits: one NaN equals itself, and the two zeros differ.
    EXPECT_EQ(EncryptedFloat(NAN), EncryptedFloat(NAN));
    EXPECT_NE(EncryptedFloat(0.0f), EncryptedFloat(-0.0f));
    // Against a plain number, the plain value is compared.
    EXPECT_TRUE(EncryptedInt(5) == 5);
    // The wrapper converts to float first, and as floats the two zeros are equal, unlike in the
    // wrapper comparison above.
    EXPECT_TRUE(EncryptedFloat(0.0f) == -0.0f);
}

}  // namespace
