#include "game/lib/core/NumberText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Errors.h"

namespace Bramble {
namespace {

// A float keeps about 7 significant decimal digits; custom number formats work on that many.
constexpr int FLOAT_CUSTOM_FORMAT_DIGITS = 7;

}  // namespace

std::string NumberText::Format(float value, int maxDecimals) {
    if (maxDecimals < 0) throw engine::ArgumentOutOfRangeException("maxDecimals");
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";

    // "d.dddddde±XX": the first rounding, to 7 significant digits of the exact binary value.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, FLOAT_CUSTOM_FORMAT_DIGITS - 1);
    std::string digits;
    const char* p = buffer;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // to_chars writes no terminator: read the exponent within what was written.
    const char* exponentText = p + 1;
    if (exponentText < written.ptr && *exponentText == '+') ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);

    // The decimal point sits after `pointPos` digits (before the first digit when <= 0).
    int pointPos = exponent + 1;

    // The second rounding, half away from zero on the digit string, at the last decimal kept.
    const int keep = pointPos + maxDecimals;
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = keep >= 0 && digits[keep] >= '5';
        digits.resize(keep > 0 ? keep : 0);
        if (roundUp) {
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    if (digits.find_first_not_of('0') == std::string::npos) return "0";

    std::string out = value < 0 ? "-" : "";
    if (pointPos <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < pointPos; ++i) out += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    }
    std::string fraction;
    if (pointPos < 0) fraction.assign(-pointPos, '0');
    if (pointPos < static_cast<int>(digits.size())) fraction += digits.substr(pointPos > 0 ? pointPos : 0);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace Bramble
