// The buffer writer of JSON text: the same text as the document writer for every kind of value,
// down to the escapes, the number forms and the replacement of text that is not UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/lib/web/Json.h"

using engine::Value;

// The expected text comes from WriteJson and not from literals, so the two writers are held to
// each other: a change to one must be matched in the other.
TEST(AppendJson, WritesWhatTheDocumentWriterWrites) {
    // Covers both ends of the 64-bit integers, negative zero, the smallest denormal, non-finite
    // numbers and several kinds of broken UTF-8. The string with a NUL passes its length, 12,
    // because a plain literal would end at the NUL.
    const std::vector<Value> cases = {
        Value(),
        true,
        false,
        0,
        -17,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        1.0,
        -0.0,
        0.1,
        1.0f / 3.0f,
        1e300,
        5e-324,
        123456789.125,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t and \x01\x1f\x7f",
        std::string("nul \0 inside", 12),
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        "bad \xff byte",
        "cut \xe2\x82",
        "overlong \xc0\xaf",
        "surrogate \xed\xa0\x80",
        Value::Array{},
        Value::Array{1, "two", Value::Array{3.5, Value()}},
        Value::Object{},
        Value::Object{{"cp", "12"}, {"time", 3.25f}, {"key \"q\"", Value::Object{{"deep", false}}}},
    };
    for (const Value& value : cases) {
        const std::string expected = Bramble::WriteJson(value);
        SCOPED_TRACE(expected);
        std::string out = "prefix:";
        // Starting from a non-empty string shows that AppendJson adds to the buffer and leaves
        // what is already there.
        Bramble::AppendJson(value, out);
        EXPECT_EQ(out, "prefix:" + expected);
    }
}

TEST(AppendJson, AnObjectsMembersAppendAsTheObjectValueWould) {
    Value::Object members{{"service", "firebase"}, {"params", Value::Object{{"cp", 3}}}};
    std::string out;
    Bramble::AppendJson(members, out);
    EXPECT_EQ(out, Bramble::WriteJson(Value(members)));
    std::string text;
    Bramble::AppendJsonString("line\nbreak", text);
    // The line break becomes a backslash and an n, and the surrounding quotes are part of what is
    // appended.
    EXPECT_EQ(text, "\"line\\nbreak\"");
}
