// The record serialiser: compact JSON in declaration order, read over existing objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestRecords.h"
#include "game/lib/store/JsonWrapper.h"

using Bramble::Bytes;
using Bramble::DataFormatError;
using Bramble::JsonWrapper;
using store_test::Badge;
using store_test::Mood;
using store_test::SampleRecord;

namespace {

// Gives every member a value other than its default, so a member that is lost, reset or
// overwritten shows up in a comparison. The tests also use it as the existing object that JSON is
// read over.
SampleRecord Filled() {
    SampleRecord r;
    r.count = -3;
    r.label = "say \"hi\"\n";
    r.flag = true;
    r.big = 9007199254740993;  // not representable as a double
    r.ratio = 0.1f;
    r.precise = 0.1;
    r.mood = Mood::Sleepy;
    r.numbers = {1, 2, 3};
    r.badge = {"gold", 2};
    r.badges = {{"a", 1}, {"Zoë", 5}};
    r.transient = 99;
    return r;
}

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace

TEST(JsonWrapper, WritesCompactMembersInDeclarationOrder) {
    // The enum is written as its number, here 7, and transient does not appear at all. The float
    // 0.1f is written as 0.1, without the extra digits that widening it to double would show.
    EXPECT_EQ(
        JsonWrapper::ToJson(Filled()),
        R"({"count":-3,"label":"say \"hi\"\n","flag":true,"big":9007199254740993,"ratio":0.1,"precise":0.1,)"
        R"("mood":7,"numbers":[1,2,3],"badge":{"title":"gold","level":2},)"
        R"("badges":[{"title":"a","level":1},{"title":"Zoë","level":5}]})");
    // Members at their defaults are written too, and a zero float keeps its fraction as 0.0.
    EXPECT_EQ(JsonWrapper::ToJson(SampleRecord{}),
              R"({"count":0,"label":"","flag":false,"big":0,"ratio":0.0,"precise":0.0,"mood":0,"numbers":[],)"
              R"("badge":{"title":"","level":0},"badges":[]})");
}

TEST(JsonWrapper, RoundTripsEveryFieldExactly) {
    const SampleRecord original = Filled();
    SampleRecord copy;
    // The copy starts from defaults, so each matching value below must have come from the text.
    JsonWrapper::FromJson(JsonWrapper::ToJson(original), copy);
    EXPECT_EQ(copy.count, original.count);
    EXPECT_EQ(copy.label, original.label);
    EXPECT_EQ(copy.flag, original.flag);
    EXPECT_EQ(copy.big, original.big);
    EXPECT_EQ(copy.ratio, original.ratio);
    EXPECT_EQ(copy.precise, original.precise);
    EXPECT_EQ(copy.mood, original.mood);
    EXPECT_EQ(copy.numbers, original.numbers);
    EXPECT_EQ(copy.badge, original.badge);
    EXPECT_EQ(copy.badges, original.badges);
    // The original holds 99, but transient is not in the JSON, so the copy keeps its default.
    EXPECT_EQ(copy.transient, 0);
}

TEST(JsonWrapper, NonFiniteNumbersAndBrokenTextSurviveASave) {
    SampleRecord r;
    // JSON has no number form for infinity or NaN. The test asks only that both come back, not how
    // they are written.
    r.ratio = INFINITY;
    r.precise = NAN;
    // The length is given so that exactly three bytes are taken. The stray 0xFF comes back as
    // U+FFFD, which is EF BF BD in UTF-8, and the save does not fail because of it.
    r.label = std::string("ok\xff", 3);  // not UTF-8
    SampleRecord back;
    JsonWrapper::FromJson(JsonWrapper::ToJson(r), back);
    EXPECT_TRUE(std::isinf(back.ratio));
    EXPECT_TRUE(std::isnan(back.precise));
    EXPECT_EQ(back.label, "ok\xEF\xBF\xBD");
}

TEST(JsonWrapper, ReadsOverAnExistingObject) {
    SampleRecord r = Filled();
    // Members missing from the text keep their old values, and a name the record does not have,
    // such as "unknown", is skipped without an error.
    JsonWrapper::FromJson(
        R"({"count":5,"badge":{"level":9},"numbers":[7],"badges":[{"level":4}],"unknown":{"x":1}})", r);
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.label, "say \"hi\"\n");                  // absent: kept
    EXPECT_EQ(r.badge, (Badge{"gold", 9}));              // nested: read over in place
    EXPECT_EQ(r.numbers, (std::vector<int>{7}));         // lists: replaced
    EXPECT_EQ(r.badges, (std::vector<Badge>{{"", 4}}));  // new elements start from their defaults
    EXPECT_EQ(r.transient, 99);
}

TEST(JsonWrapper, NullClearsTextListsAndNestedRecords) {
    SampleRecord r = Filled();
    // Null is allowed for text, lists and nested records, and sets them to empty or default. A
    // null inside a list still makes an element, so badges ends with one default Badge rather than
    // none.
    JsonWrapper::FromJson(R"({"label":null,"numbers":null,"badge":null,"badges":[null]})", r);
    EXPECT_EQ(r.label, "");
    EXPECT_TRUE(r.numbers.empty());
    EXPECT_EQ(r.badge, Badge{});
    EXPECT_EQ(r.badges, (std::vector<Badge>{Badge{}}));
}

TEST(JsonWrapper, WholeNumbersWrittenAsFloatsReadAsIntegers) {
    SampleRecord r;
    // What counts is the value, not the notation: 3.0 and -4e3 are whole, so integer members take
    // them. 1.5 is refused in the mismatch cases.
    JsonWrapper::FromJson(R"({"count":3.0,"big":-4e3,"ratio":2,"mood":2})", r);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.big, -4000);
    EXPECT_EQ(r.ratio, 2.0f);
    EXPECT_EQ(r.mood, Mood::Brave);
}

TEST(JsonWrapper, MismatchesNameTheMemberAndChangeNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // No conversion between kinds is tried: "5" is not a count and 1 is not a flag. The message
    // gives the path to the bad value, with list index and nested name, as in badges[1].level.
    const Case cases[] = {
        {R"({"count":"5"})", "Member 'count': expected an integer, found string."},
        {R"({"count":1.5})", "Member 'count': expected a whole number, found number."},
        {R"({"count":3000000000})", "Member 'count': the number 3000000000 is out of range."},
        {R"({"flag":1})", "Member 'flag': expected true or false, found number."},
        {R"({"label":5})", "Member 'label': expected a string, found number."},
        {R"({"ratio":1e300})", "Member 'ratio': the number 1e+300 is out of range."},
        {R"({"numbers":[1,"x"]})", "Member 'numbers[1]': expected an integer, found string."},
        {R"({"numbers":{}})", "Member 'numbers': expected an array, found object."},
        {R"({"badge":[]})", "Member 'badge': expected an object, found array."},
        {R"({"count":1,"badges":[{"level":1},{"level":true}]})",
         "Member 'badges[1].level': expected an integer, found boolean."},
        {R"({"count":null})", "Member 'count': expected an integer, found null."},
        {R"([1])", "The top-level value: expected an object, found array."},
        {R"(null)", "The top-level value: expected an object, found null."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case starts from a fresh record, so a change made by one case cannot hide in the
        // next.
        SampleRecord r = Filled();
        try {
            JsonWrapper::FromJson(c.json, r);
            ADD_FAILURE() << "accepted";
        } catch (const DataFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Reading is all or nothing. In the badges case "count":1 is valid and comes before the
        // bad level, yet count must still be -3 afterwards.
        EXPECT_EQ(JsonWrapper::ToJson(r), JsonWrapper::ToJson(Filled()));
    }
}

TEST(JsonWrapper, MalformedTextCarriesTheParserMessage) {
    // Covers empty text, an unclosed object, text after the end of the object, and single-quoted
    // names.
    for (const char* text : {"", "{", R"({"count":1} trailing)", R"({'count':1})"}) {
        SCOPED_TRACE(text);
        SampleRecord r;
        try {
            JsonWrapper::FromJson(text, r);
            ADD_FAILURE() << "accepted";
        } catch (const DataFormatError& e) {
            // Only this fragment is checked, so the test does not depend on the parser's full
            // wording.
            EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonWrapper, DeserializeToKeepsTheObjectAndGivesNullForNoBytes) {
    JsonWrapper wrapper;
    auto target = std::make_shared<SampleRecord>(Filled());
    auto result = wrapper.DeserializeTo<SampleRecord>(B(R"({"count":8})"), target);
    // This compares pointers: the record is filled in place and the same object is returned, so
    // other holders of it see the new count.
    EXPECT_EQ(result, target);
    EXPECT_EQ(target->count, 8);
    EXPECT_EQ(target->label, "say \"hi\"\n");

    // Without a target a new record is made, and members missing from the text have their
    // defaults.
    auto fresh = wrapper.DeserializeTo<SampleRecord>(B(R"({"count":8})"), nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count, 8);

    // Null and empty input both mean that there is no record. The result is null and the target is
    // left alone, as the check of count afterwards shows.
    EXPECT_EQ(wrapper.DeserializeTo<SampleRecord>(nullptr, target), nullptr);
    EXPECT_EQ(wrapper.DeserializeTo<SampleRecord>(Bytes{}, target), nullptr);
    EXPECT_EQ(target->count, 8);

    // A null record gives an empty optional rather than the bytes of the JSON word null.
    EXPECT_FALSE(wrapper.Serialize<SampleRecord>(nullptr).has_value());
    EXPECT_EQ(wrapper.Serialize(*target).value(), B(JsonWrapper::ToJson(*target)));
}

TEST(JsonWrapper, PrettyKeepsMemberOrder) {
    // "b" stays before "a": the members are not sorted by name. Each level is indented by two
    // spaces, and no line end follows the last brace.
    EXPECT_EQ(JsonWrapper::Pretty(R"({"b":1,"a":[true]})"), "{\n  \"b\": 1,\n  \"a\": [\n    true\n  ]\n}");
    EXPECT_THROW(JsonWrapper::Pretty("{"), DataFormatError);
}
