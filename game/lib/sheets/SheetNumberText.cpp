/*
 * Converts sheet numbers to text and back. Each Parse specialization goes through ParseNumber,
 * which trims blanks, handles a leading plus and demands that the rest be one complete number; the
 * type name passed along appears only in error messages. Floating-point output is the shortest
 * text that reads back as the same value.
 */
#include "game/lib/sheets/SheetNumberText.h"

#include <charconv>
#include <system_error>
#include <type_traits>

#include "engine/core/Errors.h"

namespace Gridmill {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Blank text becomes an empty view, which ParseNumber rejects as bad text.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

template <class T>
T ParseNumber(std::string_view text, const char* typeName) {
    auto badText = [&] {
        return engine::ArgumentException("\"" + std::string(text) + "\" is not a valid " + typeName + ".",
                                         "text");
    };
    std::string_view body = Trim(text);
    // The reader takes '-' but not '+'; a '+' may not be followed by a second sign.
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) throw badText();
    }
    if (body.empty()) throw badText();

    T value{};
    const char* end = body.data() + body.size();
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>) {
        result = std::from_chars(body.data(), end, value, 10);
    } else {
        // The general format takes both 1500 and 1.5e3. from_chars ignores the locale, so the
        // decimal sign is a point on every machine.
        result = std::from_chars(body.data(), end, value, std::chars_format::general);
    }
    // Comparing with end rejects trailing characters: "12abc" yields 12 but stops at "a". This
    // comes before the range check, so an oversized number followed by letters is reported as bad
    // text, not as out of range.
    if (result.ec == std::errc::invalid_argument || result.ptr != end) throw badText();
    if (result.ec == std::errc::result_out_of_range) {
        throw engine::ArgumentOutOfRangeException(
            "text", "\"" + std::string(text) + "\" is outside the range of " + typeName + ".");
    }
    return value;
}

template <class T>
std::string ShortestText(T value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string SheetNumberText::ToString(int32_t value) {
    return std::to_string(value);
}
std::string SheetNumberText::ToString(int64_t value) {
    return std::to_string(value);
}
std::string SheetNumberText::ToString(float value) {
    return ShortestText(value);
}
std::string SheetNumberText::ToString(double value) {
    return ShortestText(value);
}

template <>
int32_t SheetNumberText::Parse<int32_t>(std::string_view text) {
    return ParseNumber<int32_t>(text, "int");
}
template <>
int64_t SheetNumberText::Parse<int64_t>(std::string_view text) {
    return ParseNumber<int64_t>(text, "long");
}
template <>
float SheetNumberText::Parse<float>(std::string_view text) {
    return ParseNumber<float>(text, "float");
}
template <>
double SheetNumberText::Parse<double>(std::string_view text) {
    return ParseNumber<double>(text, "double");
}

}  // namespace Gridmill
