// engine::Value, the data of events-file lines and state-dump sections: what it keeps, and the
// text the engine's writers make of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/Value.h"
#include "engine/core/internal/ValueJson.h"

using namespace engine;

namespace {

// Gives the compact one-line JSON that the expectations below spell out, through the same ToJson
// conversion the header offers.
std::string Text(const Value& v) {
    return ToJson(v).dump();
}

// Lists keys in iteration order and keeps repeats, so a wrong order or a doubled member would both
// show.
std::vector<std::string> Keys(const Value::Object& o) {
    std::vector<std::string> keys;
    for (const ValueMember& m : o) keys.push_back(m.key);
    return keys;
}

// One enum of each sort: an unscoped one converts to int by itself, a scoped one does not, and
// Value must turn both away.
enum Plain { PlainA };
enum class Scoped { A };

}  // namespace

// What silently turned into `true` or a number would corrupt a line; it does not compile.
static_assert(std::is_constructible_v<Value, bool>);
static_assert(std::is_constructible_v<Value, const char*>);
// std::int8_t is normally signed char, a type distinct from plain char, which is how this can be
// accepted while char is refused below.
static_assert(std::is_constructible_v<Value, std::int8_t>);
static_assert(std::is_constructible_v<Value, std::size_t>);
// C++ converts any object pointer to bool implicitly, so without a guard these two would compile
// and store true.
static_assert(!std::is_constructible_v<Value, const int*>);
static_assert(!std::is_constructible_v<Value, void*>);
static_assert(!std::is_constructible_v<Value, Plain>);
static_assert(!std::is_constructible_v<Value, Scoped>);
static_assert(!std::is_constructible_v<Value, char>);

TEST(ValueObject, KeysKeepTheOrderTheyWereFirstSetIn) {
    Value::Object o{{"zeta", 1}, {"alpha", 2}, {"mid", 3}};
    EXPECT_EQ(Keys(o), (std::vector<std::string>{"zeta", "alpha", "mid"}));

    o.Set("alpha", "again");  // replaced where it stands
    o["new"] = true;          // appended
    o.Set("first", nullptr);
    EXPECT_EQ(Keys(o), (std::vector<std::string>{"zeta", "alpha", "mid", "new", "first"}));
    EXPECT_EQ(Text(o), R"({"zeta":1,"alpha":"again","mid":3,"new":true,"first":null})");

    // A key twice in a brace list: one member, at the first place, with the later value.
    Value::Object twice{{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(Text(twice), R"({"a":3,"b":2})");

    EXPECT_EQ(o.Find("missing"), nullptr);
    // Asserts rather than expects, because the next line dereferences the pointer.
    ASSERT_NE(o.Find("mid"), nullptr);
    EXPECT_EQ(o.Find("mid")->AsInteger(), 3);
    EXPECT_FALSE(Value::Object({{"a", 1}, {"b", 2}}) == Value::Object({{"b", 2}, {"a", 1}}))
        << "order is part of the value: they are written differently";
}

TEST(Value, IntegersAndFloatingNumbersStayApart) {
    // The text serves twice, as the expected output and as the label that names the row when a
    // check fails.
    struct Case {
        Value value;
        Value::Kind kind;
        const char* text;
    };
    // The two limits rows show that Integer spans more than either 64-bit type alone, from the
    // int64 minimum to the uint64 maximum. The literal 0 must become an integer although it is
    // also a null pointer constant. NaN and infinity keep the kind Float but are written as null,
    // since JSON has no number for them. A null const char* becomes Null instead of being read as
    // a string.
    const Case cases[] = {
        {0, Value::Kind::Integer, "0"},
        {-5, Value::Kind::Integer, "-5"},
        {std::int8_t(-3), Value::Kind::Integer, "-3"},
        {std::numeric_limits<std::int64_t>::min(), Value::Kind::Integer, "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), Value::Kind::Integer, "18446744073709551615"},
        {std::size_t(7), Value::Kind::Integer, "7"},
        {1.0, Value::Kind::Float, "1.0"},
        {1.0f, Value::Kind::Float, "1.0"},
        {0.1f, Value::Kind::Float, "0.10000000149011612"},  // a float widened, as it always was
        {0.1, Value::Kind::Float, "0.1"},
        {-0.0, Value::Kind::Float, "-0.0"},
        {1e300, Value::Kind::Float, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), Value::Kind::Float, "null"},
        {std::numeric_limits<double>::infinity(), Value::Kind::Float, "null"},
        {true, Value::Kind::Bool, "true"},
        {nullptr, Value::Kind::Null, "null"},
        {static_cast<const char*>(nullptr), Value::Kind::Null, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.GetKind(), c.kind);
        EXPECT_EQ(Text(c.value), c.text);
    }

    EXPECT_FALSE(Value(1) == Value(1.0)) << "written 1 and 1.0";
    // Signedness is no part of the value: equal numbers compare equal whichever type they came
    // from.
    EXPECT_TRUE(Value(1) == Value(1u));
    // Converted to uint64, -1 would become exactly this maximum, so the comparison has to look at
    // the sign first.
    EXPECT_FALSE(Value(-1) == Value(std::numeric_limits<std::uint64_t>::max())) << "no wrap-around";
    EXPECT_FALSE(Value(0) == Value(false));
}

TEST(Value, ReadersGiveTheFallbackForAnotherKind) {
    // 2^64 - 1 fits uint64 but not int64, so one reader returns it and the other falls back.
    const Value big = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(Value(3).AsInteger(), 3);
    EXPECT_EQ(Value(3.5).AsInteger(-1), -1) << "a floating number is not read as an integer";
    EXPECT_EQ(big.AsInteger(-1), -1) << "past int64";
    EXPECT_EQ(big.AsUnsigned(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Value(-2).AsUnsigned(9), 9u);
    // Numbers convert one way: an integer can be read as a double, but 3.5 above is not cut down
    // to an integer.
    EXPECT_DOUBLE_EQ(Value(3).AsDouble(), 3.0);
    EXPECT_DOUBLE_EQ(Value("3").AsDouble(-1), -1);
    // No truthiness: the integer 1 is not a bool, so the fallback comes back.
    EXPECT_EQ(Value(1).AsBool(false), false);
    EXPECT_EQ(Value(7).AsString(), "");
    // Reading the wrong kind gives an empty container, so a loop over it simply runs zero times.
    EXPECT_TRUE(Value(7).AsArray().empty());
    EXPECT_TRUE(Value(7).AsObject().empty());
    EXPECT_EQ(Value(7).size(), 0u);
}

TEST(Value, ArraysAndObjectsNest) {
    Value v = Value::Object{
        {"points", Value::Array{Value::Array{1, 2}, Value::Array{}, Value::Array{3.5, "x"}}},
        {"inner", Value::Object{{"deep", Value::Object{{"k", nullptr}}}, {"empty", Value::Object{}}}},
    };
    EXPECT_EQ(Text(v), R"({"points":[[1,2],[],[3.5,"x"]],"inner":{"deep":{"k":null},"empty":{}}})");
    EXPECT_EQ(v["points"].size(), 3u);
    EXPECT_EQ(v["points"][0][1].AsInteger(), 2);
    EXPECT_EQ(v["points"][2][1].AsString(), "x");
    EXPECT_TRUE(v["inner"]["deep"]["k"].IsNull());
    EXPECT_TRUE(v["inner"]["empty"].IsObject());
    // Missing members and elements read as null, however deep.
    EXPECT_TRUE(v["nope"]["deeper"][4].IsNull());
    EXPECT_TRUE(v["points"][9].IsNull());
    EXPECT_TRUE(v["points"]["key"].IsNull()) << "an array has no members";

    Value copy = v;
    EXPECT_TRUE(copy == v);
    // Takes its own copy of the members; replacing one here must not reach v, which the last check
    // confirms.
    Value::Object changed = v.AsObject();
    changed["inner"] = 1;
    EXPECT_FALSE(Value(changed) == v);
    EXPECT_EQ(Text(v["inner"]), R"({"deep":{"k":null},"empty":{}})") << "a copy is independent";
}
