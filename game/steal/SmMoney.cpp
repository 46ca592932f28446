/*
 * Whole-number results are clamped when the compiler's overflow builtins report a wrap. Float
 * products are range-checked before the cast, because converting an out-of-range float to int64_t
 * is undefined.
 */
#include "game/steal/SmMoney.h"

#include <cmath>

int64_t SmMoney::Add(int64_t a, int64_t b) {
    int64_t out = 0;
    // Only operands of equal sign can overflow a sum, so the sign of b alone picks the end.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? MAX : MIN;
    return out;
}

int64_t SmMoney::Mul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) == (b < 0) ? MAX : MIN;
    return out;
}

int64_t SmMoney::Mul(int64_t a, float f) {
    // A float keeps 24 significant bits: 16777217 × 1.0f gives 16777216.
    const float product = static_cast<float>(a) * f;
    if (std::isnan(product)) return 0;
    // 2^63 is exactly representable; anything at or past it does not fit.
    constexpr float LIMIT = 9223372036854775808.0f;
    if (product >= LIMIT) return MAX;
    if (product <= -LIMIT) return MIN;
    return static_cast<int64_t>(std::trunc(product));
}
