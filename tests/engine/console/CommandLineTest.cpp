/*
 * Checks how a console line is cut into words and how one word becomes an int, float or bool.
 * Split reports failure through its return value and an error text, while the Parse functions
 * return an empty optional for a word they refuse. Each test walks a table of inputs and streams
 * the input into the failure message, so a failing row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include "engine/console/CommandLine.h"

using namespace engine;

TEST(CommandLine, SplitsWordsAndQuotedText) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A quote opens quoted text only at the start of a word, so don't keeps its apostrophe. Inside
    // double quotes a backslash is dropped before a quote or another backslash, but \n stays as
    // two characters.
    const Case cases[] = {
        {R"(cp 12 "main")", {"cp", "12", "main"}},
        {"  spaced \t out  ", {"spaced", "out"}},
        {R"(say "hello  world")", {"say", "hello  world"}},
        {R"(say 'single quoted')", {"say", "single quoted"}},
        {R"(cp 3 "")", {"cp", "3", ""}},
        {R"(say "a \"quoted\" word \\ here")", {"say", R"(a "quoted" word \ here)"}},
        {R"(say don't "it's")", {"say", "don't", "it's"}},
        {R"(say "not \n an escape")", {"say", R"(not \n an escape)"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(CommandLine::Split(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(CommandLine, SplitRefusesBrokenQuotes) {
    // In the third row the backslash escapes the last quote, so the text never closes.
    const std::pair<const char*, const char*> cases[] = {
        {R"(cp 12 "main)", "unterminated quote"},
        {R"(say 'nope)", "unterminated quote"},
        {R"(say "ends with a backslash\")", "unterminated quote"},
        {R"(cp "12"main)", "expected a space after the closing quote"},
    };
    for (auto [line, expected] : cases) {
        // Starts non-empty so that the check below proves a refused line clears the caller's
        // vector.
        std::vector<std::string> words{"left over"};
        std::string error;
        EXPECT_FALSE(CommandLine::Split(line, words, error)) << line;
        EXPECT_EQ(error, expected) << line;
        EXPECT_TRUE(words.empty()) << line;
    }
}

TEST(CommandLine, ConvertsWholeWordsOnly) {
    // 2147483647 is the largest 32-bit int; one more gives nullopt instead of wrapping round.
    const std::pair<const char*, std::optional<int>> ints[] = {
        {"12", 12},
        {"-3", -3},
        {"+7", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (auto [word, expected] : ints) EXPECT_EQ(CommandLine::ParseInt(word), expected) << word;

    // 1e40 is well formed but beyond a float's largest value, about 3.4e38, so it is refused
    // rather than turned into infinity.
    const std::pair<const char*, std::optional<float>> floats[] = {
        {"1.5", 1.5f},          {"-2e3", -2000.0f},     {"+.25", 0.25f},       {"3", 3.0f},
        {"1e40", std::nullopt}, {"nan", std::nullopt},  {"inf", std::nullopt}, {"1,5", std::nullopt},
        {"", std::nullopt},     {"1.5f", std::nullopt},
    };
    for (auto [word, expected] : floats) EXPECT_EQ(CommandLine::ParseFloat(word), expected) << word;

    const std::pair<const char*, std::optional<bool>> bools[] = {
        {"true", true}, {"TRUE", true},      {"1", true},        {"on", true},
        {"yes", true},  {"false", false},    {"0", false},       {"Off", false},
        {"no", false},  {"2", std::nullopt}, {"", std::nullopt}, {"truth", std::nullopt},
    };
    for (auto [word, expected] : bools) EXPECT_EQ(CommandLine::ParseBool(word), expected) << word;
}
