#pragma once
// Reading a console line: splitting it into words and turning words into typed values.
//   cp 12 "main scene"   ->  cp | 12 | main scene
// A word that starts with a double or single quote runs to the matching quote and may hold
// spaces; inside it a backslash escapes the quote and itself; "" is an empty word. Quotes inside
// a bare word are plain letters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/ConsoleCommand.h"

namespace engine {

class CommandLine {
public:
    // False with a reason ("unterminated quote", "expected a space after the closing quote") when the line
    // cannot be split.
    static bool Split(std::string_view line, std::vector<std::string>& words, std::string& error);

    // Whole-word conversions; nothing when the word is not a value of the type.
    static std::optional<int> ParseInt(std::string_view word);      // decimal, optional sign
    static std::optional<float> ParseFloat(std::string_view word);  // finite decimal or exponent form
    static std::optional<bool> ParseBool(std::string_view word);    // true/false, 1/0, yes/no, on/off
    static std::optional<ConsoleValue> Parse(std::string_view word, ConsoleArgType type);

    // Shortest text that reads back as the same number.
    static std::string FormatFloat(float value);
    static std::string FormatFloat(double value);
};

}  // namespace engine
