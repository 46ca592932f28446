#pragma once
// Text of the plain numbers held in sheet cells, both ways.
//
// Accepted text: optional spaces or tabs around the number; an optional sign ('+' or '-');
// for integers decimal digits only; for floating point decimal digits with an optional '.'
// fraction and an optional exponent (e or E, optionally signed), or "inf", "infinity", "nan"
// in any letter case. The decimal separator is always '.', whatever the locale; no thousands
// separators, no hexadecimal. A number too large for its type, or a non-zero number so small
// that it would read as zero, is rejected rather than silently changed.
//
// Written text: integers in plain decimal; floating point as the shortest text that reads back
// to the same value ("1.5", "0.1", "1e+30", "-0", "inf", "nan"). Parse accepts every written text.
#include <cstdint>
#include <string>
#include <string_view>

namespace Gridmill {

class SheetNumberText {
public:
    SheetNumberText() = delete;

    static std::string ToString(int32_t value);
    static std::string ToString(int64_t value);
    static std::string ToString(float value);
    static std::string ToString(double value);

    // The number in `text`; bad text throws engine::ArgumentException, a value outside the type
    // engine::ArgumentOutOfRangeException (both carry the text). Defined for int32_t, int64_t,
    // float and double.
    template <class T>
    static T Parse(std::string_view text);
};

template <>
int32_t SheetNumberText::Parse<int32_t>(std::string_view text);
template <>
int64_t SheetNumberText::Parse<int64_t>(std::string_view text);
template <>
float SheetNumberText::Parse<float>(std::string_view text);
template <>
double SheetNumberText::Parse<double>(std::string_view text);

}  // namespace Gridmill
