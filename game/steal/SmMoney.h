#pragma once
// Money arithmetic of the steal mode. Money is a signed 64-bit integer; a product with a float
// factor is worked out in single precision and truncated toward zero; no result overflows:
// sums and products stop at the largest (or smallest) value instead of wrapping.
#include <cstdint>

class SmMoney {
public:
    SmMoney() = delete;
    static constexpr int64_t MAX = INT64_MAX;
    static constexpr int64_t MIN = INT64_MIN;

    // a + b, clamped into the 64-bit range.
    static int64_t Add(int64_t a, int64_t b);
    // a × b for whole numbers, clamped.
    static int64_t Mul(int64_t a, int64_t b);
    // a × f in single precision, truncated toward zero and clamped; NaN gives 0.
    static int64_t Mul(int64_t a, float f);
};
