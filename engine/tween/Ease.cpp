/*
 * Turns linear progress into eased progress through closed-form curves, and converts curves to and
 * from their authored names. EvaluateEase settles both ends itself and hands only values strictly
 * between 0 and 1 to Curve, so the formulas need not be exact at the ends. The name table is
 * indexed by the enum's numeric value in both directions, so its order has to follow the
 * declaration order of Ease. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Overshoot of the Back curves: about 10% past the target.
constexpr float BACK_C1 = 1.70158f;
// InOutBack halves what each side produces; this larger factor brings its overshoot back to about
// 10%.
constexpr float BACK_C2 = BACK_C1 * 1.525f;
// The two cubic coefficients must differ by exactly 1: that is what makes InBack reach 1 at t = 1.
constexpr float BACK_C3 = BACK_C1 + 1.0f;
constexpr float ELASTIC_C4 = 2.0f * Mathf::PI / 3.0f;
constexpr float ELASTIC_C5 = 2.0f * Mathf::PI / 4.5f;

// Four parabolas, each touching 1 where it meets the next. n equals d squared, so the first arc
// reaches 1 at t = 1/2.75. At t = 0.5 the second applies: t becomes about -0.045 and the result is
// 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects t inside (0, 1): beyond 1 the circular curves would take the root of a negative number.
float Curve(Ease ease, float t) {
    using std::cos;
    using std::pow;
    using std::sin;
    using std::sqrt;
    const float PI = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - cos(t * PI / 2);
        case Ease::OutSine:
            return sin(t * PI / 2);
        case Ease::InOutSine:
            return -(cos(PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        // The InOut curves join two halves at 0.5. Here t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875,
        // mirroring 0.125 at t = 0.25.
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * pow(t, 5.0f) : 1 - pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            return pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - sqrt(1 - t * t);
        case Ease::OutCirc:
            return sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - sqrt(1 - 4 * t * t)) / 2 : (sqrt(1 - pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return BACK_C3 * t * t * t - BACK_C1 * t * t;
        case Ease::OutBack:
            return 1 + BACK_C3 * pow(t - 1, 3.0f) + BACK_C1 * pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (pow(2 * t, 2.0f) * ((BACK_C2 + 1) * 2 * t - BACK_C2)) / 2
                            : (pow(2 * t - 2, 2.0f) * ((BACK_C2 + 1) * (t * 2 - 2) + BACK_C2) + 2) / 2;
        // The phase offsets put the sine at -1 where the curve must meet its end: at t = 1, (10 -
        // 10.75) * ELASTIC_C4 is -PI/2, so InElastic gives 1.
        case Ease::InElastic:
            return -pow(2.0f, 10 * t - 10) * sin((t * 10 - 10.75f) * ELASTIC_C4);
        case Ease::OutElastic:
            return pow(2.0f, -10 * t) * sin((t * 10 - 0.75f) * ELASTIC_C4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * ELASTIC_C5)) / 2
                            : (pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * ELASTIC_C5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// Catches a missing or surplus name, but not two names in swapped order.
static_assert(NAMES.size() == static_cast<size_t>(Ease::InOutBounce) + 1, "one name per curve");

}  // namespace

// Progress that is NaN fails the first comparison too and gives 0.
float EvaluateEase(Ease ease, float t) {
    // The ends are pinned: several curves only approach them (Expo) or miss them by a rounding.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

// A value outside the enum gives an empty view; a negative one turns into a huge index and fails
// the same test.
std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < NAMES.size() ? NAMES[i] : std::string_view{};
}

// The match is exact and case-sensitive. "OutQuad" is found at index 5, which is cast straight
// back to the enum.
std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
