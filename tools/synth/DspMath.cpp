#include "tools/synth/DspMath.h"

#include <cmath>

namespace synth {

double SinCycles(double cycles) {
    // Reduce to one period, then to a quarter wave around zero, where the series is accurate.
    double r = cycles - std::floor(cycles + 0.5);  // -0.5 .. 0.5 cycles
    double x = r * 2 * PI;                         // -pi .. pi
    if (x > PI / 2) x = PI - x;
    if (x < -PI / 2) x = -PI - x;
    double x2 = x * x;
    // Taylor series to x^13: error below 1e-9 on the quarter wave.
    double term = x, sum = x;
    for (int n = 1; n <= 6; ++n) {
        term *= -x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Exp(double x) {
    constexpr double LN2 = 0.69314718055994530942;
    double k = std::floor(x / LN2 + 0.5);
    double r = x - k * LN2;  // |r| <= ln2 / 2
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));  // exact scaling by 2^k
}

double NoteHz(double midi) {
    constexpr double LN2 = 0.69314718055994530942;
    return 440.0 * Exp((midi - 69.0) / 12.0 * LN2);
}

double Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

}  // namespace synth
