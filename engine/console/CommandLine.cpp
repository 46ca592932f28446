/*
 * Cuts a typed console line into words and reads words as typed values. Split deals with spaces,
 * quotes and escapes; Parse converts one word by its declared type through ParseInt, ParseFloat or
 * ParseBool. A word that does not fit yields an empty optional and not a default value, so a
 * caller can tell "0" from a mistake. FormatFloat goes the other way, from number to text.
 */
#include "engine/console/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// from_chars refuses a leading '+', which people type.
std::string_view WithoutPlus(std::string_view word) {
    // "+5" reads as 5, while a lone "+" and a double sign such as "+-5" stay whole and fail in
    // from_chars.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

}  // namespace

const char* ConsoleArgTypeName(ConsoleArgType type) {
    switch (type) {
        case ConsoleArgType::Int:
            return "int";
        case ConsoleArgType::Float:
            return "float";
        case ConsoleArgType::Bool:
            return "bool";
        case ConsoleArgType::String:
            return "string";
    }
    return "string";
}

// On failure words is left empty, so no half-read command remains; on success error is not
// touched.
bool CommandLine::Split(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    auto space = [&](size_t at) { return std::isspace(static_cast<unsigned char>(line[at])) != 0; };
    size_t i = 0;
    while (i < line.size()) {
        if (space(i)) {
            ++i;
            continue;
        }
        std::string word;
        const char quote = line[i];
        if (quote != '"' && quote != '\'') {
            // A bare word runs to the next space; quotes inside it are letters ("don't").
            while (i < line.size() && !space(i)) word += line[i++];
            words.push_back(std::move(word));
            continue;
        }
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == quote) {
                closed = true;
                break;
            }
            // A backslash escapes only the open quote or another backslash. Elsewhere it is a
            // letter, so "C:\temp" in quotes keeps it.
            if (c == '\\' && i < line.size() && (line[i] == quote || line[i] == '\\')) c = line[i++];
            word += c;
        }
        if (!closed) {
            error = "unterminated quote";
            words.clear();
            return false;
        }
        // "a"b is refused rather than read as ab or as two words.
        if (i < line.size() && !space(i)) {
            error = "expected a space after the closing quote";
            words.clear();
            return false;
        }
        // An empty pair of quotes still adds a word, an empty one.
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<int> CommandLine::ParseInt(std::string_view word) {
    word = WithoutPlus(word);
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end test refuses "12abc"; ec refuses 99999999999 as out of range for int.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<float> CommandLine::ParseFloat(std::string_view word) {
    word = WithoutPlus(word);
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts "inf" and "nan", so isfinite has to refuse them.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> CommandLine::ParseBool(std::string_view word) {
    std::string w(word);
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
    if (w == "true" || w == "1" || w == "yes" || w == "on") return true;
    if (w == "false" || w == "0" || w == "no" || w == "off") return false;
    return std::nullopt;
}

std::optional<ConsoleValue> CommandLine::Parse(std::string_view word, ConsoleArgType type) {
    switch (type) {
        case ConsoleArgType::Int:
            if (auto v = ParseInt(word)) return ConsoleValue(*v);
            return std::nullopt;
        case ConsoleArgType::Float:
            if (auto v = ParseFloat(word)) return ConsoleValue(*v);
            return std::nullopt;
        case ConsoleArgType::Bool:
            if (auto v = ParseBool(word)) return ConsoleValue(*v);
            return std::nullopt;
        case ConsoleArgType::String:
            // Text cannot fail: the empty word is a value too.
            return ConsoleValue(std::string(word));
    }
    return std::nullopt;
}

// Gives the shortest text that reads back as the same float: 0.1f gives "0.1", where to_string
// would give "0.100000".
std::string CommandLine::FormatFloat(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// A separate overload, since the shortest text depends on the type: 0.1f widened to double would
// print as 0.10000000149011612.
std::string CommandLine::FormatFloat(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace engine
