#pragma once
// Short number texts for labels. One formatter so every "1.5K" in the game rounds alike.
#include <string>

namespace Bramble {

class NumberText {
public:
    NumberText() = delete;

    // The value with at most `maxDecimals` decimals, no trailing zeros and no trailing dot (the
    // custom number format "0.##" for two decimals): 1.5 -> "1.5", 2 -> "2", 1234.567 -> "1234.57".
    // As the C# runtime formats a float with a custom format, the value is first taken to 7
    // significant digits (correctly rounded) and that digit string is then rounded half away
    // from zero at the last decimal kept, so 0.005f (stored as 0.00499999988...) gives "0.01".
    // Large values keep only 7 significant digits: 123456789 -> "123456800". A negative value
    // that rounds to zero gives "0". Infinities give "Infinity" / "-Infinity", NaN gives "NaN".
    static std::string Format(float value, int maxDecimals = 2);
};

}  // namespace Bramble
